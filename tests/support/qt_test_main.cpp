// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <gtest/gtest.h>

namespace {

// The programs a test program's every test drives, where the build did not
// find them (VINKORA_MISSING_TOOLS, set by the build): each test skips
// saying which, as VINKORA_SKIP_WITHOUT_TOOL does for one test.
class MissingTools : public ::testing::Environment {
public:
    explicit MissingTools(QByteArray tools) : tools_(std::move(tools)) {}
    void SetUp() override { GTEST_SKIP() << "test tool missing: " << tools_.constData(); }

private:
    QByteArray tools_;
};

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    if (const QByteArray missing = qgetenv("VINKORA_MISSING_TOOLS"); !missing.isEmpty())
        ::testing::AddGlobalTestEnvironment(new MissingTools(missing));
    return RUN_ALL_TESTS();
}
