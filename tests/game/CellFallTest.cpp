/*
 * Checks which movements of a domino are reported as a fall and what colours the domino shows
 * afterwards. LoneDomino loads one cell into a PlayStage, lets it settle, then puts it at a pose
 * measured from its resting place before each frame of the session. Reports arrive through OnFall
 * and are kept as scene times, which the tests count and compare. One test runs a table of pose
 * paths, the other follows a fall through flash, fade and grid reset. The settling run must come
 * first, since the resting place is read and the subscription made after it.
 */
#include "game/PlayStage.h"
#include "platform/core/Quaternion.h"
#include "playfield/Cell.h"

#include <gtest/gtest.h>

#include <vector>

using Platform::Color;
using Platform::Quaternion;
using Platform::Vector3;
using TestSupport::PlayStage;
using TestSupport::PlayStageText;

namespace {

constexpr float FRAME = 1.0f / 60.0f;

// One domino on its own, held by a kinematic body so that the test places it frame by frame, and the
// scene times of its fall reports.
struct LoneDomino {
    // The stage and the cell are held by reference, so the PlayStage has to outlive this object.
    // The subscription captures `this` and is not removed here, so the object must stay at its
    // address and no frame may run once it is gone.
    explicit LoneDomino(PlayStage& play, const char* emission = "0,0,0,0", bool colorAfterFall = false)
        : play(play),
          cell(*play.Load(PlayStageText().Domino(4.0f, 0.0f, 0.0f, "1,0.5,0.2,1", emission, colorAfterFall))
                    .Cells()
                    .front()) {
        cell.GetRigidbody()->SetKinematic(true);
        play.Run(0.5f); // the first frames take the baseline
        // Read after the settling run, so later offsets start from where the domino really stands.
        // Subscribing after this point also keeps a report made while settling out of the list.
        home = cell.GetTransform().Position();
        cell.OnFall.Subscribe([this](Playfield::Cell*, const Playfield::FallEventArgs&) {
            reports.push_back(this->play.Now());
        });
    }
    // One frame with the domino placed at `offset` from where it stood, turned by `rotation`.
    void FrameAt(Vector3 offset, Quaternion rotation = Quaternion::Identity()) {
        // Poses are absolute, not added up: an offset of -0.02 followed by -0.04 leaves the domino
        // 0.04 from home, not 0.06.
        cell.GetTransform().SetPositionAndRotation(home + offset, rotation);
        play.Session().Frame();
    }
    int ReportsAfter(float time) const {
        int n = 0;
        // The comparison is strict, so a report made exactly at `time` is not counted.
        for (float t : reports)
            if (t > time) ++n;
        return n;
    }

    PlayStage& play;
    Playfield::Cell& cell;
    Vector3 home;
    std::vector<float> reports;
};

} // namespace

TEST(CellFall, WhatTheFallTestReports) {
    // A pose per frame, from the domino's standing pose: offset and rotation.
    struct Pose {
        Vector3 offset;
        Quaternion rotation;
    };
    using Path = Pose (*)(int frame);
    struct Case {
        const char* name;
        Path path;
        int frames;
        bool reported;
        bool standsAtTheEnd;
        int lateReports; // reports later than 0.6 s after the first: -1 any, 0 none, 1 some
    } cases[] = {
        {"slides along z only",
         [](int f) {
             return Pose{{0.0f, 0.0f, 0.02f * static_cast<float>(f)}, {}};
         },
         60, false, true, 0},
        {"turns about the vertical only",
         [](int f) {
             return Pose{{}, Quaternion::AngleAxis(1.0f * static_cast<float>(f), Vector3::Up())};
         },
         60, false, true, 0},
        {"nudged in x on two frames, then back",
         [](int f) {
             // Frame 0 is at home, frames 1 and 2 are off by 0.02 and frame 3 is home again. Two
             // frames in a row are needed, since a single sighting does not confirm a fall.
             return Pose{{f == 1 || f == 2 ? -0.02f : 0.0f, 0.0f, 0.0f}, {}};
         },
         30, true, true, 0},
        {"lifted on two frames, then back",
         [](int f) {
             return Pose{{0.0f, f == 1 || f == 2 ? 0.02f : 0.0f, 0.0f}, {}};
         },
         30, true, true, 0},
        // The roll reads 0.01 then 359.99: compared the short way round, that is no fall.
        {"trembles about the fall axis across zero",
         [](int f) {
             return Pose{{}, Quaternion::AngleAxis(f % 2 ? -0.01f : 0.01f, Vector3::Forward())};
         },
         60, false, true, 0},
        {"tips over the negative way",
         [](int f) {
             // Reaches -45 degrees at frame 30. The path lasts about half a second, too short for
             // a report later than 0.6 s, so the late count is left open with -1.
             return Pose{{}, Quaternion::AngleAxis(-1.5f * static_cast<float>(f), Vector3::Forward())};
         },
         30, true, true, -1},
        {"nudged by less than the tolerance",
         [](int f) {
             // Odd frames are off by 0.008 in both x and y and even frames are at home. The cases
             // above use 0.02 on one axis and expect a report.
             return Pose{{f % 2 ? -0.008f : 0.0f, f % 2 ? 0.008f : 0.0f, 0.0f}, {}};
         },
         60, false, true, 0},
        // Tilted a few degrees, then shoved along x every frame for two seconds.
        {"tilted backwards a little: pitched over",
         [](int f) {
             // Both tilted cases get the same shove, 2.4 along negative x by frame 120; the sign
             // of the 5 degree tilt is the only difference between repeated reports and none after
             // the first 0.6 s.
             return Pose{{-0.02f * static_cast<float>(f), 0.0f, 0.0f},
                         Quaternion::AngleAxis(-5.0f, Vector3::Right())};
         },
         120, true, false, 1},
        {"tilted forwards a little: not pitched over",
         [](int f) {
             return Pose{{-0.02f * static_cast<float>(f), 0.0f, 0.0f},
                         Quaternion::AngleAxis(5.0f, Vector3::Right())};
         },
         120, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayStage play;
        LoneDomino domino(play);
        for (int f = 0; f <= c.frames; ++f) {
            const Pose p = c.path(f);
            domino.FrameAt(p.offset, p.rotation);
        }
        EXPECT_EQ(!domino.reports.empty(), c.reported) << domino.reports.size() << " reports";
        // Compares the position with the last pose the test set, so it fails if anything besides
        // the test has moved the domino. Rotation is not compared.
        if (c.standsAtTheEnd) {
            EXPECT_LT(Vector3::Distance(domino.cell.GetTransform().Position(),
                                        domino.home + c.path(c.frames).offset),
                      1e-5f);
        }
        if (c.lateReports >= 0 && !domino.reports.empty()) {
            // The extra FRAME keeps a report that lands on the edge of the reporting time from
            // counting as late through rounding or frame alignment.
            const int late =
                domino.ReportsAfter(domino.reports.front() + Playfield::Cell::REPORT_ALL_TIME + FRAME);
            if (c.lateReports == 0)
                EXPECT_EQ(late, 0);
            else
                EXPECT_GT(late, 30) << "every shove after the first 0.6 s is reported";
        }
    }
}

TEST(CellFall, TheFlashColoursOfAFallingDomino) {
    const Color yellow = Playfield::Cell::DEFAULT_FLASH;
    struct Case {
        const char* name;
        const char* emission;
        bool colorAfterFall;
        bool playing;
        Color flash; // shown on the frame the fall is confirmed
        // Half the flash in every channel, alpha included: {0, 1, 0, 0.5} glows as {0, 0.5, 0,
        // 0.25}.
        Color glow;
    } cases[] = {
        {"no emission colour: yellow", "0,0,0,0", false, true, yellow, yellow * 0.5f},
        {"half-transparent emission: its own colour",
         "0,1,0,0.5",
         false,
         true,
         {0, 1, 0, 0.5f},
         {0, 0.5f, 0, 0.25f}},
        {"white until it falls", "0,0,0,0", true, true, yellow, yellow * 0.5f},
        {"not playing: no flash", "0,1,0,0.5", false, false, {}, {}},
        {"not playing, white until it falls: stays white", "0,0,0,0", true, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayStage play;
        LoneDomino domino(play, c.emission, c.colorAfterFall);
        Playfield::Cell& cell = domino.cell;
        const Color own = cell.Color();
        const Color standing = c.colorAfterFall ? Color::White() : own;
        EXPECT_EQ(cell.ShownColor(), standing);
        EXPECT_EQ(cell.ShownEmission(), Color::Black());
        // The shot is what puts the grid into play. Without it the same fall is still reported but
        // leaves the colours alone.
        if (c.playing) play.Grid().BallFired();

        domino.FrameAt({-0.02f, 0.0f, 0.0f});
        EXPECT_FALSE(cell.IsFlashing()) << "one sighting is not a fall";
        domino.FrameAt({-0.04f, 0.0f, 0.0f});
        ASSERT_FALSE(domino.reports.empty()) << "a fall is reported, playing or not";
        EXPECT_EQ(cell.IsFlashing(), c.playing);
        if (c.playing) {
            // Has to be read before another frame runs, because the next frame already starts the
            // fade.
            EXPECT_EQ(cell.ShownColor(), c.flash);
            EXPECT_EQ(cell.ShownEmission(), c.glow);
            domino.FrameAt({-0.04f, 0.0f, 0.0f});
            EXPECT_NE(cell.ShownColor(), c.flash) << "the flash fades towards the domino's colour";
        } else {
            EXPECT_EQ(cell.ShownColor(), standing);
            EXPECT_EQ(cell.ShownEmission(), Color::Black());
        }
        play.Run(Playfield::Cell::FLASH_TIME + 0.1f);
        EXPECT_EQ(cell.ShownColor(), c.playing ? own : standing) << "after the flash";
        EXPECT_EQ(cell.ShownEmission(), Color::Black());
        // IsFlashing stays true after the colours have faded, so it tells that the domino has had
        // its flash, not that one is visible now. The grid reset below clears it.
        EXPECT_EQ(cell.IsFlashing(), c.playing) << "a domino flashes once until its next reset";

        play.Grid().Reset();
        EXPECT_FALSE(cell.IsFlashing());
        EXPECT_EQ(cell.ShownColor(), standing) << "back to its standing colour";
        EXPECT_EQ(cell.ShownEmission(), Color::Black());
    }
}
