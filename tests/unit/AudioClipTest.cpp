/*
 * Tests the loading of WAV files into clips and of folders into clip libraries. Helpers build WAV
 * files in memory from chunks, with wrong sizes or fields where a test wants them, and the
 * AudioFiles fixture writes them to a folder of its own and collects the warnings logged. Most
 * loading tests run a file through both Load, which decodes it, and LoadLength, which keeps no
 * samples, and expect the same frames or the same fault from each. The library tests cover names,
 * duplicates, missing folders and sharing.
 */
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClipLibrary.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace Platform {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// --- WAV fixtures, written byte by byte so that broken files can be made on purpose ---

void PutU16(Bytes& b, std::uint32_t v) {
    // WAV numbers are little-endian, so the low byte goes first: 0x1234 becomes 34 12. Bits above
    // the sixteenth are dropped.
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
void PutU32(Bytes& b, std::uint32_t v) {
    // Low half first, for the same byte order: 48000 is 0xBB80 and becomes 80 BB 00 00.
    PutU16(b, v & 0xFFFF);
    PutU16(b, v >> 16);
}
void PutId(Bytes& b, const char* id) {
    // Copies exactly four characters and no terminator, so shorter ids need their padding spaces,
    // as in "fmt ".
    b.insert(b.end(), id, id + 4);
}

// One chunk for Riff to write: a four-character id, the bytes after its header, and optionally a
// false size.
struct Chunk {
    const char* id;
    Bytes body;
    // Size written in the header when it must lie about the body.
    std::int64_t declaredSize = -1;
};

// Builds the 16-byte body of a 'fmt ' chunk. The defaults describe plain PCM (tag 1) at 16 bits;
// the other arguments let a test spoil a single field.
Bytes FormatBody(int channels, int rate, int bits = 16, int tag = 1, int blockAlign = -1) {
    Bytes b;
    PutU16(b, static_cast<std::uint32_t>(tag));
    PutU16(b, static_cast<std::uint32_t>(channels));
    PutU32(b, static_cast<std::uint32_t>(rate));
    // A negative block size means the right one: 2 channels of 16 bits give 4 bytes a frame, and
    // at 48000 Hz a byte rate of 192000. Zero or more is written as given.
    const int align = blockAlign >= 0 ? blockAlign : channels * bits / 8;
    PutU32(b, static_cast<std::uint32_t>(rate * align));
    PutU16(b, static_cast<std::uint32_t>(align));
    PutU16(b, static_cast<std::uint32_t>(bits));
    return b;
}

// Negative samples go out in two's complement: -16384 is 0xC000 and becomes 00 C0.
Bytes PcmBody(const std::vector<std::int16_t>& samples) {
    Bytes b;
    for (std::int16_t s : samples)
        PutU16(b, static_cast<std::uint16_t>(s));
    return b;
}

// Joins the chunks into a whole file in the order given. The total size is unknown at first, so a
// zero holds its place and is overwritten at the end.
Bytes Riff(const std::vector<Chunk>& chunks, const char* form = "WAVE") {
    Bytes b;
    PutId(b, "RIFF");
    PutU32(b, 0);
    PutId(b, form);
    for (const Chunk& c : chunks) {
        PutId(b, c.id);
        PutU32(b, static_cast<std::uint32_t>(c.declaredSize >= 0 ? c.declaredSize : c.body.size()));
        b.insert(b.end(), c.body.begin(), c.body.end());
        // Chunks start at even offsets, so an odd body gets a pad byte that its size does not
        // count. A chunk with a false size is left unpadded.
        if (c.body.size() % 2 == 1 && c.declaredSize < 0) b.push_back(0);
    }
    // The RIFF size leaves out its own 8 bytes of id and size. Two mono samples make 12 + 24 + 12
    // = 48 bytes, so 40 is written at offset 4, low byte first.
    const auto riffSize = static_cast<std::uint32_t>(b.size() - 8);
    for (int i = 0; i < 4; ++i)
        b[4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(riffSize >> (8 * i));
    return b;
}

Bytes Wav(int channels, int rate, const std::vector<std::int16_t>& samples) {
    return Riff({{"fmt ", FormatBody(channels, rate)}, {"data", PcmBody(samples)}});
}

class AudioFiles : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test's name keep tests that run at the same time out of each
        // other's folders.
        dir_ = fs::temp_directory_path() / ("krevolt-audio-" + std::to_string(::getpid()) + "-" +
                                            info->test_suite_name() + "-" + info->name());
        // Clears what an earlier run with the same process id may have left, which would otherwise
        // be picked up by the tests that load the whole folder.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // Only warnings are kept; lines of other levels are dropped, so the tests can count faults
        // exactly.
        Log::SetSink([this](Log::Level level, std::string_view line) {
            if (level == Log::Level::Warning) warnings_.emplace_back(line);
        });
    }
    void TearDown() override {
        // The sink points at this fixture and has to be taken out before the fixture is destroyed.
        Log::SetSink({});
        fs::remove_all(dir_);
    }

    // Creates missing parent folders and replaces a file of the same name, which the tests that
    // loop over cases rely on.
    fs::path Write(const fs::path& relative, const Bytes& bytes) {
        const fs::path path = dir_ / relative;
        fs::create_directories(path.parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete when the path is returned.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    fs::path dir_;
    std::vector<std::string> warnings_;
};

using AudioClipLoad = AudioFiles;

TEST_F(AudioClipLoad, MonoFileDecodesTo16BitSamplesNamedAfterItsStem) {
    const auto path = Write("tick.wav", Wav(1, 48000, {0, 16384, -32768, 32767}));
    const auto clip = AudioClip::Load(path, 48000);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), "tick");
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->SampleRate(), 48000);
    ASSERT_EQ(clip->Frames(), 4u);
    EXPECT_FLOAT_EQ(clip->Sample(0, 0), 0.0f);
    // Samples are scaled by 32768: 16384 gives 0.5 and -32768 gives exactly -1. The largest value,
    // 32767, gives 0.99997, hence the tolerance two lines on.
    EXPECT_FLOAT_EQ(clip->Sample(1, 0), 0.5f);
    EXPECT_FLOAT_EQ(clip->Sample(2, 0), -1.0f);
    EXPECT_NEAR(clip->Sample(3, 0), 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(clip->Length(), 4.0f / 48000.0f);
    // Held as the file holds them, not widened to floats.
    EXPECT_EQ(clip->Pcm().size(), 4u);
    EXPECT_TRUE(clip->Floats().empty());
    EXPECT_TRUE(warnings_.empty());
}

TEST_F(AudioClipLoad, StereoKeepsItsChannelsApart) {
    std::vector<std::int16_t> samples;
    for (int i = 0; i < 480; ++i) {
        samples.push_back(8192);   // left  0.25
        samples.push_back(-16384); // right -0.5
    }
    const auto clip = AudioClip::Load(Write("stereo.wav", Wav(2, 48000, samples)), 48000);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Channels(), 2);
    // 960 values in pairs are 480 frames, which at 48000 Hz last 0.01 s.
    EXPECT_EQ(clip->Frames(), 480u);
    EXPECT_FLOAT_EQ(clip->Length(), 0.01f);
    EXPECT_FLOAT_EQ(clip->Sample(100, 0), 0.25f);
    EXPECT_FLOAT_EQ(clip->Sample(100, 1), -0.5f);
}

TEST_F(AudioClipLoad, ResamplesToTheDeviceRateKeepingItsLengthWhetherDecodedOrMeasured) {
    struct Case {
        int fileRate;
        int fileFrames;
        int deviceRate;
        std::size_t expectedFrames;
    };
    // Each case lasts 0.1 s, so the expected count is a tenth of the device rate: 2205 frames at
    // 22050 Hz become 2205 * 48000 / 22050 = 4800. The cases go up, down and straight through.
    const Case cases[] = {
        {22050, 2205, 48000, 4800}, {8000, 800, 48000, 4800},   {44100, 4410, 48000, 4800},
        {96000, 9600, 48000, 4800}, {48000, 4800, 48000, 4800}, {22050, 2205, 44100, 4410},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fileRate) + " Hz to " + std::to_string(c.deviceRate) + " Hz");
        const auto file =
            Write("rate.wav", Wav(1, c.fileRate,
                                  std::vector<std::int16_t>(static_cast<std::size_t>(c.fileFrames), 1000)));
        const auto clip = AudioClip::Load(file, c.deviceRate);
        const auto measured = AudioClip::LoadLength(file, c.deviceRate);
        ASSERT_TRUE(clip);
        ASSERT_TRUE(measured);
        EXPECT_EQ(clip->SampleRate(), c.deviceRate);
        EXPECT_EQ(clip->Frames(), c.expectedFrames);
        EXPECT_NEAR(clip->Length(), 0.1f, 1e-6f);
        EXPECT_TRUE(clip->HasSamples());
        EXPECT_EQ(clip->Pcm().size(), c.expectedFrames);
        EXPECT_EQ(measured->SampleRate(), c.deviceRate);
        EXPECT_EQ(measured->Frames(), c.expectedFrames);
        EXPECT_EQ(measured->Channels(), 1);
        // The length is known without the samples being held.
        EXPECT_FALSE(measured->HasSamples());
    }
}

TEST_F(AudioClipLoad, ResamplingInterpolatesBetweenSourceFrames) {
    // A ramp stays a ramp: output frame f sits at source position f * 22050 / 48000, to the nearest
    // 16-bit step.
    std::vector<std::int16_t> ramp;
    // The last value is 2204 * 10 = 22040, which still fits in 16 bits.
    for (int i = 0; i < 2205; ++i)
        ramp.push_back(static_cast<std::int16_t>(i * 10));
    const auto clip = AudioClip::Load(Write("ramp.wav", Wav(1, 22050, ramp)), 48000);
    ASSERT_TRUE(clip);
    for (std::size_t f : {0u, 1u, 7u, 1000u, 4700u}) {
        const double source = static_cast<double>(f) * 22050.0 / 48000.0;
        // Frame 1000 lies at source position 459.375, between the values 4590 and 4600, and should
        // read 4593.75 / 32768. The tolerance is half a 16-bit step for rounding, plus a little
        // for float arithmetic.
        EXPECT_NEAR(clip->Sample(f, 0), source * 10.0 / 32768.0, 0.5 / 32768.0 + 1e-7) << "frame " << f;
    }
}

TEST_F(AudioClipLoad, ChunksInAnyOrderWithOddSizesAndUnknownChunks) {
    const std::vector<std::int16_t> pcm = {100, 200, 300};
    // The data comes before the format that describes it, so a reader has to find both chunks
    // before it decodes. The odd chunks of 5, 7 and 3 bytes check that the pad byte is skipped;
    // missing it would put the next header one byte off.
    const Bytes bytes = Riff({
        {"LIST", Bytes{'I', 'N', 'F', 'O', 'x'}}, // odd size, padded
        {"data", PcmBody(pcm)},
        {"junk", Bytes(7, 0xEE)},
        {"fmt ", FormatBody(1, 48000)},
        {"cue ", Bytes(3, 1)},
    });
    const auto clip = AudioClip::Load(Write("order.wav", bytes), 48000);
    ASSERT_TRUE(clip);
    ASSERT_EQ(clip->Frames(), 3u);
    EXPECT_FLOAT_EQ(clip->Sample(2, 0), 300.0f / 32768.0f);
}

// These files are wrong or unusual in their framing while their samples can still be read, so they
// must load with the right frame count and without a warning.
TEST_F(AudioClipLoad, ToleratesWhatWritersCommonlyGetWrong) {
    struct Case {
        const char* what;
        Bytes bytes;
        std::size_t frames;
    };
    Bytes wrongRiffSize = Wav(1, 48000, {1, 2, 3, 4});
    // Sets the low two bytes, so the header claims 65535 bytes in a file of 52.
    wrongRiffSize[4] = 0xFF; // says far more than the file holds
    wrongRiffSize[5] = 0xFF;
    Bytes trailingGarbage = Wav(1, 48000, {1, 2});
    // Five bytes are fewer than the 8 of a chunk header, so they cannot be read as another chunk.
    trailingGarbage.insert(trailingGarbage.end(), {'I', 'D', '3', 0, 0});
    // The tag 0xFFFE says that the real format stands in an extension. The body grows from 16 to
    // 40 bytes: 2 for the extension size and then the 22 it declares.
    Bytes extensible = FormatBody(2, 48000, 16, 0xFFFE);
    PutU16(extensible, 22); // extension size
    PutU16(extensible, 16); // valid bits
    PutU32(extensible, 3);  // channel mask
    PutU16(extensible, 1);  // sub-format GUID starts with the PCM tag
    // The remaining 14 bytes of the 16-byte GUID, after the two that hold the tag.
    extensible.insert(extensible.end(), 14, 0);
    // The partial frame case has 5 data bytes at 2 a frame: two frames count and the last byte is
    // ignored. The extensible case is stereo, so its four samples make two frames.
    const Case cases[] = {
        {"RIFF size too large", wrongRiffSize, 4},
        {"bytes after the RIFF form", trailingGarbage, 2},
        {"a trailing partial frame", Riff({{"fmt ", FormatBody(1, 48000)}, {"data", Bytes{1, 0, 2, 0, 3}}}),
         2},
        {"extensible PCM", Riff({{"fmt ", extensible}, {"data", PcmBody({1, 2, 3, 4})}}), 2},
        {"odd data chunk last without its pad byte",
         [] {
             Bytes b = Riff({{"fmt ", FormatBody(1, 48000)}, {"data", Bytes{1, 0, 2, 0, 3}}});
             // Riff padded the odd chunk; removing the last byte takes that pad away again and
             // leaves all 5 data bytes.
             b.pop_back();
             return b;
         }(),
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto file = Write("lenient.wav", c.bytes);
        const auto clip = AudioClip::Load(file, 48000);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->Frames(), c.frames);
        const auto measured = AudioClip::LoadLength(file, 48000);
        ASSERT_TRUE(measured);
        EXPECT_EQ(measured->Frames(), c.frames);
    }
    EXPECT_TRUE(warnings_.empty());
}

// Each file has one fault, and the warning must name the file and contain the given words, so a
// change to the loader's messages has to be matched here.
TEST_F(AudioClipLoad, BrokenFilesAreSkippedWithAWarningNamingFileAndFault) {
    struct Case {
        const char* file;
        Bytes bytes;
        const char* fault;
    };
    // 244 bytes: 12 of RIFF header, 24 of format chunk, 8 of data header and 200 of samples. The
    // cut cases below slice this file.
    const Bytes good = Wav(1, 48000, std::vector<std::int16_t>(100, 5));
    const std::string text = "This is a text file that someone renamed to .wav";
    // Dropping 50 bytes leaves 150 of the 200 declared for the data. Keeping 24 leaves 4 of the 16
    // format bytes, and keeping 12 leaves no chunk at all. The 'LIST' chunk claims 999 bytes but
    // holds 4, so the file ends before any data chunk is found.
    const Case cases[] = {
        {"empty.wav", {}, "too short"},
        {"text.wav", Bytes(text.begin(), text.end()), "not a RIFF/WAVE"},
        {"avi.wav", Riff({{"fmt ", FormatBody(1, 48000)}}, "AVI "), "not a RIFF/WAVE"},
        {"rifx.wav",
         [&] {
             Bytes b = good;
             // Turns the id RIFF into RIFX, the mark of the big-endian variant.
             b[3] = 'X';
             return b;
         }(),
         "big-endian"},
        {"cut-in-data.wav", Bytes(good.begin(), good.end() - 50),
         "truncated: 'data' chunk declares 200 bytes"},
        {"cut-in-fmt.wav", Bytes(good.begin(), good.begin() + 24), "truncated: 'fmt ' chunk"},
        {"header-only.wav", Bytes(good.begin(), good.begin() + 12), "no 'fmt ' chunk"},
        {"no-data.wav", Riff({{"fmt ", FormatBody(1, 48000)}}), "no 'data' chunk"},
        {"no-fmt.wav", Riff({{"data", PcmBody({1, 2})}}), "no 'fmt ' chunk"},
        {"short-fmt.wav", Riff({{"fmt ", Bytes(10, 0)}, {"data", PcmBody({1})}}), "'fmt ' chunk is 10 bytes"},
        {"cut-in-list.wav", Riff({{"fmt ", FormatBody(1, 48000)}, {"LIST", Bytes(4, 0), 999}}),
         "no 'data' chunk (file ends inside chunk 'LIST')"},
        {"8bit.wav", Riff({{"fmt ", FormatBody(1, 48000, 8)}, {"data", Bytes(10, 128)}}), "8 bits"},
        {"float.wav", Riff({{"fmt ", FormatBody(1, 48000, 32, 3)}, {"data", Bytes(8, 0)}}), "format tag 3"},
        {"surround.wav", Riff({{"fmt ", FormatBody(6, 48000)}, {"data", Bytes(24, 0)}}), "channel count 6"},
        {"no-rate.wav", Riff({{"fmt ", FormatBody(1, 0)}, {"data", PcmBody({1, 2})}}), "sample rate 0"},
        {"bad-align.wav", Riff({{"fmt ", FormatBody(2, 48000, 16, 1, 3)}, {"data", PcmBody({1, 2})}}),
         "block size 3"},
        {"silent.wav", Riff({{"fmt ", FormatBody(1, 48000)}, {"data", {}}}), "no sample frames"},
    };
    // Reading the chunk headers alone finds the same faults.
    for (const Case& c : cases)
        for (const bool measure : {false, true}) {
            SCOPED_TRACE(std::string(c.file) + (measure ? ", length only" : ", decoded"));
            // Cleared for every load, so that the count below shows one warning for each and not a
            // sum.
            warnings_.clear();
            const auto file = Write(c.file, c.bytes);
            EXPECT_FALSE(measure ? AudioClip::LoadLength(file, 48000) : AudioClip::Load(file, 48000));
            ASSERT_EQ(warnings_.size(), 1u);
            EXPECT_NE(warnings_[0].find(c.file), std::string::npos) << warnings_[0];
            EXPECT_NE(warnings_[0].find(c.fault), std::string::npos) << warnings_[0];
        }
}

TEST_F(AudioClipLoad, MissingFileOrFolderIsAWarning) {
    // A folder with the extension of a clip: it exists, so it has to be told apart from a file
    // that is absent.
    fs::create_directories(dir_ / "folder.wav");
    for (const bool measure : {false, true}) {
        SCOPED_TRACE(measure ? "length only" : "decoded");
        warnings_.clear();
        // Both loaders take the same arguments and return the same type, so one pointer stands for
        // either.
        const auto load = measure ? &AudioClip::LoadLength : &AudioClip::Load;
        EXPECT_FALSE(load(dir_ / "absent.wav", 48000));
        EXPECT_FALSE(load(dir_ / "folder.wav", 48000));
        ASSERT_EQ(warnings_.size(), 2u);
        EXPECT_NE(warnings_[0].find("absent.wav skipped: cannot be opened"), std::string::npos)
            << warnings_[0];
        EXPECT_NE(warnings_[1].find("is a folder"), std::string::npos) << warnings_[1];
    }
}

TEST(AudioClip, FromSamplesRejectsShapesItCannotPlayAsEmpty) {
    EXPECT_EQ(AudioClip::FromSamples("ok", 2, 1000, {0, 0, 1, 1}).Frames(), 2u);
    // Three values cannot fill two frames of two channels, and the whole clip comes out empty
    // instead of losing just the half frame.
    EXPECT_EQ(AudioClip::FromSamples("half frame", 2, 1000, {0, 0, 1}).Frames(), 0u);
    EXPECT_EQ(AudioClip::FromSamples("quad", 4, 1000, {0, 0, 1, 1}).Frames(), 0u);
    EXPECT_EQ(AudioClip::FromSamples("no rate", 1, 0, {0, 1}).Frames(), 0u);
    // A rate of 0 must give the length 0, not a division by zero.
    EXPECT_FLOAT_EQ(AudioClip::FromSamples("no rate", 1, 0, {0, 1}).Length(), 0.0f);
}

using AudioClipLibraryTest = AudioFiles;

TEST_F(AudioClipLibraryTest, LoadsEveryWavUnderTheFolderAndSkipsBrokenOnes) {
    Write("fall1.wav", Wav(1, 22050, std::vector<std::int16_t>(2205, 10)));
    // In a subfolder and with its extension in capitals, to show that the search goes down the
    // tree and ignores case there, while the name keeps its own case.
    Write("music/musicLoop.WAV", Wav(2, 48000, std::vector<std::int16_t>(96, 10)));
    Write("broken.wav", Bytes{'R', 'I', 'F', 'F'});
    Write("readme.txt", Bytes{'h', 'i'});

    AudioClipLibrary library(48000);
    EXPECT_EQ(library.LoadFolder(dir_), 2u);
    EXPECT_EQ(library.Names(), (std::vector<std::string>{"fall1", "musicLoop"}));
    ASSERT_NE(library.Find("fall1"), nullptr);
    EXPECT_EQ(library.Find("fall1")->SampleRate(), 48000);
    // 2205 frames at 22050 Hz, converted to the library's rate of 48000 Hz.
    EXPECT_EQ(library.Find("fall1")->Frames(), 4800u);
    EXPECT_EQ(library.Find("musicLoop")->Channels(), 2);
    // Names must match in full: "fall" does not find "fall1".
    EXPECT_EQ(library.Find("fall"), nullptr);
    EXPECT_EQ(library.Find("readme"), nullptr);
    // The broken file is reported, while the text file is passed over without a warning.
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find("broken.wav"), std::string::npos);
}

TEST_F(AudioClipLibraryTest, ADuplicateNameKeepsTheFirstClipAndWarns) {
    // The two files differ in length, 2 frames against 3, so the frame count shows which one was
    // kept: the one in folder a.
    Write("a/hit.wav", Wav(1, 48000, {1, 1}));
    Write("b/hit.wav", Wav(1, 48000, {1, 1, 1}));
    AudioClipLibrary library(48000);
    EXPECT_EQ(library.LoadFolder(dir_), 1u);
    ASSERT_NE(library.Find("hit"), nullptr);
    EXPECT_EQ(library.Find("hit")->Frames(), 2u);
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find("already taken"), std::string::npos);

    // Add follows the same rule as the folder: a name already taken is refused and the size stays,
    // so only "tone" raises it to 2.
    EXPECT_FALSE(library.Add(AudioClip::FromSamples("hit", 1, 48000, {0})));
    EXPECT_TRUE(library.Add(AudioClip::FromSamples("tone", 1, 48000, {0})));
    EXPECT_EQ(library.Size(), 2u);
}

TEST_F(AudioClipLibraryTest, AMissingFolderIsAWarningAndLeavesTheLibraryEmpty) {
    AudioClipLibrary library(48000);
    EXPECT_EQ(library.LoadFolder(dir_ / "nowhere"), 0u);
    EXPECT_TRUE(library.Names().empty());
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find("nowhere"), std::string::npos);
}

// For a silent device: the same clips by the same names and lengths, without their samples, and a
// library of its own beside the decoded one of the same folder.
TEST_F(AudioClipLibraryTest, ALibraryOfLengthsHoldsTheSameClipsWithoutTheirSamples) {
    Write("fall1.wav", Wav(1, 22050, std::vector<std::int16_t>(2205, 10)));
    Write("music/musicLoop.wav", Wav(2, 48000, std::vector<std::int16_t>(96, 10)));
    Write("broken.wav", Bytes{'R', 'I', 'F', 'F'});
    const auto decoded = AudioClipLibrary::Shared(dir_, 48000);
    const auto lengths = AudioClipLibrary::Shared(dir_, 48000, AudioClipLibrary::Content::LengthsOnly);
    // The content kind is part of what tells shared libraries apart; a silent device's library
    // must not be handed to one that needs samples.
    ASSERT_NE(decoded.get(), lengths.get());
    EXPECT_EQ(lengths->Contents(), AudioClipLibrary::Content::LengthsOnly);
    EXPECT_EQ(lengths->Names(), decoded->Names());
    for (const std::string& name : decoded->Names()) {
        SCOPED_TRACE(name);
        const AudioClip& full = *decoded->Find(name);
        const AudioClip& length = *lengths->Find(name);
        EXPECT_TRUE(full.HasSamples());
        EXPECT_FALSE(length.HasSamples());
        EXPECT_EQ(length.Frames(), full.Frames());
        EXPECT_EQ(length.Channels(), full.Channels());
        EXPECT_EQ(length.SampleRate(), full.SampleRate());
    }
    EXPECT_EQ(warnings_.size(), 2u) << "the broken file reported by each";
}

// Games in one process share the decoded clips of a folder while any holds them; once none does, the
// folder is read again, with what it holds then.
TEST_F(AudioClipLibraryTest, SharedClipsAreDecodedOnceWhileHeldAndReadAgainAfter) {
    Write("hit.wav", Wav(1, 48000, {1, 1}));
    auto first = AudioClipLibrary::Shared(dir_, 48000);
    // Written while the first library is held, so the next request must not see it yet.
    Write("tone.wav", Wav(1, 48000, {1}));
    auto second = AudioClipLibrary::Shared(dir_ / ".", 48000);
    EXPECT_EQ(first.get(), second.get()) << "the same folder, however named";
    EXPECT_EQ(second->Names(), (std::vector<std::string>{"hit"}));
    // A different rate needs differently converted clips and so gets a library of its own. It
    // stays held to the end and does not keep the one at 48000 Hz alive.
    const auto otherRate = AudioClipLibrary::Shared(dir_, 44100);
    EXPECT_NE(otherRate.get(), first.get());
    EXPECT_EQ(otherRate->SampleRate(), 44100);
    // Both holders have to let go; with either left, the next request would return the old clips
    // without "tone".
    first.reset();
    second.reset();
    EXPECT_EQ(AudioClipLibrary::Shared(dir_, 48000)->Names(), (std::vector<std::string>{"hit", "tone"}));
}

} // namespace
} // namespace Platform
