/*
 * Starts the app on a temporary folder and follows one toast view from display through timed
 * expiry to reuse after a reset. The service is asked whether a toast is active, while the view
 * itself is looked up under the Animation layer. Time passes only through the app's steps.
 */
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "ApplicationScope/Services/ToastTextService.h"
#include "ApplicationScope/UI/ToastText.h"
#include "Core/UISystem/Data/UISortingLayer.h"
#include "Core/UISystem/Managers/UILayerManager.h"
#include "tests/support/GameplayTestApp.h"
#include "tests/support/TempDir.h"

namespace {

TEST(ToastTextServiceTest, AToastShowsOverEveryScreenForASecondAndGoesBackToItsPool) {
    const NamedTempDir dir("letterbreak_toast");
    {
        // The inner block destroys the app before the temporary folder it was started on.
        testsupport::GameplayTestApp app(dir);
        ASSERT_TRUE(app.IsStarted());
        auto& toasts = app.App().Get<ToastTextService>();
        toasts.ShowToastText("Reach level 15 to spin");
        ASSERT_TRUE(toasts.IsToastTextActive());
        auto* layer = app.App().Get<UILayerManager>().GetLayerParent(UISortingLayer::Animation);
        ASSERT_NE(layer, nullptr);
        auto* toast = layer->GetComponentInChildren<ToastText>(true);
        ASSERT_NE(toast, nullptr);
        EXPECT_TRUE(toast->GetToastText()->GetGameObject().ActiveInHierarchy());
        EXPECT_EQ(toast->GetToastText()->GetText(), "Reach level 15 to spin");
        app.Steps(70);  // 1.0 s and a little
        EXPECT_FALSE(toasts.IsToastTextActive());
        // The pointer is still used after the toast has ended, because the view is hidden and
        // kept, not destroyed.
        EXPECT_FALSE(toast->GetToastText()->GetGameObject().ActiveSelf());

        // A reset mid-toast gives the view back: it leaves the layer.
        toasts.ShowToastText("again");
        app.Steps(10);
        toasts.Reset();
        EXPECT_FALSE(toasts.IsToastTextActive());
        EXPECT_EQ(layer->GetComponentInChildren<ToastText>(true), nullptr);
        toasts.ShowToastText("from the pool");
        // Comparing addresses proves reuse; matching text would also pass with a newly made view.
        EXPECT_EQ(layer->GetComponentInChildren<ToastText>(true), toast) << "the same pooled view";
    }
}

}  // namespace
