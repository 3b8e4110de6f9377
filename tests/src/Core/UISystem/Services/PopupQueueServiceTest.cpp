/*
 * Drives the popup queue with fake popups that write each Show into a shared journal, so the order
 * of the journal is the order of showing. Closing a fake reports back to the queue through
 * HidePopup, and that call may show the next popup before it returns. The tests cover priorities,
 * holds, the paused flow, the announcing and emptying events, and clearing.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Core/UISystem/Interfaces/IQueueableController.h"
#include "Core/UISystem/Popup/PopupOpenData.h"
#include "Core/UISystem/Services/PopupQueueService.h"

namespace {

// A popup that records what the queue asks of it; Close plays the screen hiding itself.
class FakePopup final : public IQueueableController {
public:
    FakePopup(std::string name, std::vector<std::string>& journal, PopupQueueService& queue)
        : _name(std::move(name)), _journal(journal), _queue(queue) {}

    // Writes "A" when there is no data or no source and "A:first" when there is one. The cast of a
    // null pointer gives null, so popups queued without data are fine here.
    void Show(std::shared_ptr<IQueueableOpenData> openData) override {
        const auto* data = dynamic_cast<const PopupOpenData*>(openData.get());
        _journal.push_back(_name + (data != nullptr && !data->Source.empty() ? ":" + data->Source : ""));
        _isOpen = true;
    }
    // The flag is cleared before HidePopup because the queue may show this same popup again inside
    // that call. Clearing it afterwards would mark the newly shown popup as closed.
    void Hide(Action onAnimationComplete, Action onHideActionComplete) override {
        _isOpen = false;
        if (onAnimationComplete) onAnimationComplete();
        _queue.HidePopup();
        if (onHideActionComplete) onHideActionComplete();
    }
    int GetHierarchyWeightScore() const override { return 0; }
    int GetShowPriority() const override { return 0; }
    bool IsOpen() const override { return _isOpen; }
    std::string GetControllerName() const override { return _name + "Controller"; }
    void Close() { Hide(nullptr, nullptr); }

private:
    std::string _name;
    std::vector<std::string>& _journal;
    PopupQueueService& _queue;
    bool _isOpen = false;
};

std::shared_ptr<PopupOpenData> From(std::string source) {
    auto data = std::make_shared<PopupOpenData>();
    data->Source = std::move(source);
    return data;
}

class PopupQueueServiceTest : public ::testing::Test {
protected:
    // The popups keep references to the queue and the journal, and members are built in order of
    // declaration, so these two must stay above them.
    PopupQueueService queue;
    std::vector<std::string> shown;
    FakePopup a{"A", shown, queue};
    FakePopup b{"B", shown, queue};
    FakePopup c{"C", shown, queue};
};

TEST_F(PopupQueueServiceTest, ALowerPriorityOvertakesLaterArrivalsButNeverAnEqualEarlierOne) {
    queue.AddPopup(&a, nullptr, 500);
    queue.AddPopup(&c, nullptr, 500);
    // A is already on screen, so only C and B are waiting; 40 goes before 500 and B passes C but
    // does not replace A.
    queue.AddPopup(&b, nullptr, 40);
    ASSERT_EQ(shown, (std::vector<std::string>{"A"}));
    a.Close();
    b.Close();
    EXPECT_EQ(shown, (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(PopupQueueServiceTest, PopupsDueDuringAHoldShowAtTheLastRelease) {
    queue.HoldPopupQueue();
    queue.HoldPopupQueue();
    queue.AddPopup(&a, nullptr, 500);
    queue.AddPopup(&b, nullptr, 500);
    // Two holds need two releases: the first brings the count from 2 to 1 and nothing may show
    // yet.
    queue.ReleasePopupQueue();
    EXPECT_TRUE(shown.empty());
    queue.ReleasePopupQueue();
    queue.ReleasePopupQueue();  // a release without a hold is ignored
    EXPECT_EQ(queue.HoldCount(), 0);
    ASSERT_EQ(shown, (std::vector<std::string>{"A"}));
    a.Close();
    EXPECT_EQ(shown, (std::vector<std::string>{"A", "B"}));
}

TEST_F(PopupQueueServiceTest, TheFirstWaitingPopupIsAnnouncedAndTheEmptyQueueSwitchesTheOverlayOff) {
    std::vector<std::string> announced;
    int emptied = 0;
    int overlayOff = 0;
    auto shownConnection = queue.OnPopupShownInitially.Subscribe([&](const std::string& name) { announced.push_back(name); });
    auto emptiedConnection = queue.OnPopupQueueEmptied.Subscribe([&] { ++emptied; });
    queue.SetOverlayOff([&] { ++overlayOff; });
    queue.AddPopup(&a, nullptr, 500);  // nothing waits: announced and shown
    queue.AddPopup(&b, nullptr, 500);  // A shows, nothing waits: announced although not shown
    queue.AddPopup(&c, nullptr, 500);  // B waits: not announced
    EXPECT_EQ(announced, (std::vector<std::string>{"AController", "BController"}));
    a.Close();
    b.Close();
    // Closing A and B each showed the next popup, so the queue first runs empty when C closes.
    EXPECT_EQ(emptied, 0);
    c.Close();
    EXPECT_EQ(emptied, 1);
    EXPECT_EQ(overlayOff, 1);
    EXPECT_FALSE(queue.IsAnyPopupOpen());
}

TEST_F(PopupQueueServiceTest, APausedFlowKeepsTheShownPopupAndResumingShowsItAgainWithItsData) {
    queue.AddPopup(&a, From("first"), 500);
    queue.AddPopup(&b, nullptr, 500);
    queue.WaitPopupQueueActions();
    // Called on the queue directly, not through Close, so A never hides itself. While the flow
    // waits, the queue keeps A as the active popup instead of moving on to B, and resuming shows A
    // again with the same data.
    queue.HidePopup();
    EXPECT_EQ(queue.GetActivePopupController(), &a);
    queue.ResumePopupQueueActions();
    EXPECT_EQ(shown, (std::vector<std::string>{"A:first", "A:first"}));
    a.Close();
    EXPECT_EQ(shown.back(), "B");
}

TEST_F(PopupQueueServiceTest, TheSameControllerQueuedTwiceShowsTwiceWithItsOwnData) {
    queue.AddPopup(&a, From("one"), 500);
    queue.AddPopup(&a, From("two"), 500);
    // Closing the first entry shows the second one from within Close, so the next Close acts on
    // that second showing.
    a.Close();
    a.Close();
    EXPECT_EQ(shown, (std::vector<std::string>{"A:one", "A:two"}));
    EXPECT_FALSE(queue.IsAnyPopupOpen());
}

TEST_F(PopupQueueServiceTest, ClearingForgetsWaitingPopupsAndHoldsButLeavesTheShownOneToItsScreen) {
    queue.AddPopup(&a, nullptr, 500);
    queue.AddPopup(&b, nullptr, 500);
    queue.HoldPopupQueue();
    queue.ClearQueue();
    EXPECT_TRUE(a.IsOpen());
    EXPECT_EQ(queue.QueuedCount(), 0);
    EXPECT_EQ(queue.HoldCount(), 0);
    // B is forgotten, so closing A shows nothing. C then appears at once, which it could not do if
    // the hold had survived the clearing.
    a.Close();
    queue.AddPopup(&c, nullptr, 500);
    EXPECT_EQ(shown, (std::vector<std::string>{"A", "C"}));
}

}  // namespace
