/*
 * Checks the boxes a scripted platform has recorded against an expected list, in order.
 */
#include "support/MainWindow.h"

namespace wm::test {

void ExpectBoxes(const ScriptedPlatform& platform,
                 const std::vector<std::pair<ScriptedPlatform::Kind, QString>>& expected) {
    // A fatal check: unequal counts return here, so the loop never indexes past the recorded
    // boxes.
    ASSERT_EQ(platform.boxes.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(platform.boxes[i].kind, expected[i].first) << i;
        EXPECT_EQ(platform.boxes[i].title, expected[i].second) << i;
        EXPECT_TRUE(platform.boxes[i].hasOwner) << i;
    }
}

} // namespace wm::test
