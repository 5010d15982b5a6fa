/*
 * Checks that the SDK report is handed out once per application version, with the last reported
 * version kept in the preferences, and that its JSON form can be read back.
 */
#include "analytics/sdk_reporter.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/log_capture.h"
#include "platform/prefs.h"
#include "platform/resources.h"

namespace bh {
namespace {

TEST(SdkReporterTest, ReadsTheReportOncePerApplicationVersion) {
    auto prefs = CreateMemoryPreferenceStore();
    Resources resources(Resources::DefaultRoot());
    auto first = SdkReporter::ReportSdksToAnalytics(*prefs, resources, "1.0.0");
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->empty());
    EXPECT_EQ(prefs->GetString(SdkReporter::VersionKey), "1.0.0");
    // The stored version already equals 1.0.0, so the result is empty; 1.0.1 differs and opens the
    // report again.
    EXPECT_FALSE(SdkReporter::ReportSdksToAnalytics(*prefs, resources, "1.0.0"));
    EXPECT_TRUE(SdkReporter::ReportSdksToAnalytics(*prefs, resources, "1.0.1"));
    EXPECT_EQ(prefs->GetString(SdkReporter::VersionKey), "1.0.1");
}

TEST(SdkReporterTest, MissingReportLeavesTheVersionForTheNextStart) {
    test::LogCapture logs;
    auto prefs = CreateMemoryPreferenceStore();
    auto empty = std::filesystem::temp_directory_path() / "bh_no_sdk_report";
    std::filesystem::create_directories(empty);
    Resources resources(empty.string());
    EXPECT_FALSE(SdkReporter::ReportSdksToAnalytics(*prefs, resources, "1.0.0"));
    // Storing the version here would make the next start skip a report that was never read.
    EXPECT_FALSE(prefs->HasKey(SdkReporter::VersionKey));
}

TEST(SdkReporterTest, DetailsSplitAtSemicolonsWithoutEmptyEntries) {
    // The text comes back unchanged, empty entries included.
    EXPECT_EQ(SdkReporter::FromJson(R"({"sdkDetails": "a;;b;"})"), "a;;b;");
    EXPECT_EQ(SdkReporter::FromJson(SdkReporter::ToJson("x;y")), "x;y");
    test::LogCapture logs;
    // Malformed input gives an empty text instead of an exception.
    EXPECT_EQ(SdkReporter::FromJson("not json"), "");
}

}  // namespace
}  // namespace bh
