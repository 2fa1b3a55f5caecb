#include "playfield/generation/SampleStages.h"
#include "platform/assets/AssetPaths.h"

#include <gtest/gtest.h>

// The committed sample stages are exactly what the editing operations write (tools/samplestages
// rewrites them).
TEST(SampleStages, CommittedDocumentsAreTheGeneratorsOutput) {
    for (const auto& stage : Playfield::Generation::BuildSampleStages()) {
        auto text = Platform::AssetPaths::ReadText(Platform::AssetPaths::Resolve("levels/" + stage.fileName));
        ASSERT_TRUE(text) << stage.fileName;
        EXPECT_EQ(*text, stage.document + "\n") << stage.fileName << " differs: run krevolt-samplestages";
    }
}
