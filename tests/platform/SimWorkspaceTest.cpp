/*
 * Drives the simulated workspace through launching, ending and requests, and compares its list,
 * its log of requests and its frontmost state after each step. Applications are told apart by
 * object and not by pid, so a pointer kept from before the end of an application stays distinct
 * from its successor's.
 */
#include "platform/sim/SimWorkspace.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

RunningApplication::Info info(qint64 pid, const char* name) {
    RunningApplication::Info i;
    i.processIdentifier = pid;
    i.localizedName = QString::fromLatin1(name);
    return i;
}

TEST(SimWorkspace, LaunchEndAndReuseAPid) {
    SimWorkspace workspace(false);
    QSignalSpy changed(&workspace, &Workspace::runningApplicationsChanged);
    const auto first = workspace.launch(info(300, "Notes"));
    ASSERT_TRUE(first);
    EXPECT_FALSE(workspace.launch(info(300, "Other"))) << "pid in use";
    EXPECT_TRUE(workspace.end(300));
    EXPECT_FALSE(workspace.end(300));
    const auto second = workspace.launch(info(300, "Newcomer"));
    ASSERT_TRUE(second);
    EXPECT_NE(first, second);
    EXPECT_EQ(workspace.runningApplications(), QList<RunningApplicationPtr>{second});
    // Two launches and one end were reported; the refused launch and the second end of 300 changed
    // nothing and emit nothing.
    EXPECT_EQ(changed.count(), 3);

    // A request for the ended application never reaches the newcomer.
    EXPECT_FALSE(workspace.forceTerminate(first));
    EXPECT_EQ(workspace.runningApplications(), QList<RunningApplicationPtr>{second});
    EXPECT_TRUE(workspace.hide(second));
    EXPECT_TRUE(workspace.isHidden(second));
    EXPECT_TRUE(workspace.terminate(second));
    EXPECT_TRUE(workspace.runningApplications().isEmpty());
    const auto requests = workspace.sentRequests();
    // The undelivered forceTerminate() is logged too: index 0 is that one, 1 the hide and 2 the
    // terminate.
    ASSERT_EQ(requests.size(), 3);
    EXPECT_FALSE(requests[0].delivered);
    EXPECT_EQ(requests[2].request, SimWorkspace::Request::Terminate);
}

TEST(SimWorkspace, FrontmostIsAnApplicationNoneOrUnknown) {
    SimWorkspace workspace;
    const auto apps = workspace.runningApplications();
    ASSERT_EQ(apps.size(), 4);
    ASSERT_TRUE(workspace.frontmostApplication().has_value());
    EXPECT_EQ(*workspace.frontmostApplication(), apps[1]);
    workspace.setFrontmostUnknown();
    EXPECT_FALSE(workspace.frontmostApplication().has_value());
    workspace.setNoFrontmost();
    ASSERT_TRUE(workspace.frontmostApplication().has_value());
    // An optional that holds a null pointer means that no application is in front, while an empty
    // optional means that it is not known.
    EXPECT_EQ(*workspace.frontmostApplication(), nullptr);
    workspace.setFrontmost(apps[2]);
    workspace.end(apps[2]->processIdentifier());
    EXPECT_EQ(*workspace.frontmostApplication(), nullptr) << "an ended application is not in front";
    EXPECT_TRUE(workspace.openURL(QUrl("https://example.org/help")));
    EXPECT_EQ(workspace.openedURLs().size(), 1);
}

} // namespace
