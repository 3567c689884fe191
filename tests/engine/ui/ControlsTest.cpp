/*
 * Checks how toggles and buttons call their listeners: when an event is raised, in what order
 * listeners run, and what stops them. The listeners append words to a journal that is compared as
 * one joined string, so both order and absence are tested. One test changes a toggle from code;
 * the other sends scripted touches through the frame loop to controls on a canvas.
 */
#include <string>
#include <vector>

#include "engine/input/ScriptedTouchSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;
using namespace engine::ui;
using namespace uitest;

namespace {

class ControlsTest : public UiTest {};

// Holds only a pointer to the journal, so the journal has to outlive it. Its methods are
// registered as object and method pairs, and removal needs the same pair again.
struct Listener {
    std::vector<std::string>* journal;
    std::string name;
    void OnChanged(bool isOn) { journal->push_back(name + "=" + (isOn ? "on" : "off")); }
    void OnClicked() { journal->push_back(name + " clicked"); }
};

TEST_F(ControlsTest, ToggleNotifiesOnlyOnChangeInListenerOrder) {
    Toggle& toggle = GameObject::Create("Switch").AddComponent<Toggle>();
    std::vector<std::string> journal;
    Listener first{&journal, "first"};
    Listener second{&journal, "second"};
    toggle.OnValueChanged.AddListener(&first, &Listener::OnChanged);
    toggle.OnValueChanged.AddListener(&second, &Listener::OnChanged);
    EXPECT_TRUE(toggle.IsOn());

    toggle.SetIsOn(true);
    EXPECT_EQ(Join(journal), "") << "no change, no event";
    toggle.SetIsOn(false);
    EXPECT_EQ(Join(journal), "first=off second=off");
    toggle.SetIsOn(false);
    // Changes the state without raising the event, so the journal stays as it was although the
    // toggle is on again.
    toggle.SetIsOnWithoutNotify(true);
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_EQ(Join(journal), "first=off second=off");

    journal.clear();
    EXPECT_TRUE(toggle.OnValueChanged.RemoveListener(&first, &Listener::OnChanged));
    EXPECT_FALSE(toggle.OnValueChanged.RemoveListener(&first, &Listener::OnChanged)) << "absent: nothing";
    toggle.SetIsOn(false);
    EXPECT_EQ(Join(journal), "second=off");

    // A listener that removes another during the event: the event runs over its list as it began.
    journal.clear();
    toggle.OnValueChanged.AddListener([&](bool) {
        journal.push_back("remover");
        toggle.OnValueChanged.RemoveListener(&second, &Listener::OnChanged);
    });
    // The list is now second, remover, first. If removal changed the list being walked, first
    // would move into the remover's place and be skipped; instead it still runs, and second is
    // missing from the next event.
    toggle.OnValueChanged.AddListener(&first, &Listener::OnChanged);
    toggle.SetIsOn(true);
    toggle.SetIsOn(false);
    EXPECT_EQ(Join(journal), "second=on remover first=on remover first=off");
}

TEST_F(ControlsTest, ClicksFlipAToggleAndRunButtonListenersOnlyWhenInteractable) {
    Transform& canvas = MakeCanvas().transform();
    Toggle& toggle = MakeImage("Switch", canvas, {500, 500}, {100, 100}).gameObject().AddComponent<Toggle>();
    Image& buttonImage = MakeImage("Button", canvas, {200, 200}, {100, 100});
    CanvasGroup& group = buttonImage.gameObject().AddComponent<CanvasGroup>();
    Button& button = buttonImage.gameObject().AddComponent<Button>();
    std::vector<std::string> journal;
    Listener listener{&journal, "button"};
    ListenerHandle lambda = button.OnClick.AddListener([&] { journal.push_back("lambda"); });
    button.OnClick.AddListener(&listener, &Listener::OnClicked);
    toggle.OnValueChanged.AddListener([&](bool on) { journal.push_back(on ? "on" : "off"); });

    ScriptedTouchSource source;
    Input::SetSource(&source);
    // Queues two source frames, press and release, and runs both, so each tap is over before the
    // next statement.
    auto tap = [&](Vector2 at) {
        source.Frame().Down(0, at);
        source.Frame().Up(0, at);
        Frames(2);
    };
    // The first two taps turn the toggle off and on again; the third changes nothing because the
    // toggle no longer accepts input.
    tap({500, 500});
    tap({500, 500});
    toggle.SetInteractable(false);
    tap({500, 500});
    EXPECT_EQ(Join(journal), "off on");
    EXPECT_TRUE(toggle.IsOn());

    journal.clear();
    tap({200, 200});
    // The group lies on the button's own object and disables it without touching the button's own
    // setting.
    group.SetInteractable(false);
    tap({200, 200});
    group.SetInteractable(true);
    button.OnClick.RemoveListener(lambda);
    // Removing by a handle that is already gone has no effect; the member listener still runs on
    // the next tap.
    button.OnClick.RemoveListener(lambda);
    tap({200, 200});
    button.OnClick.RemoveAllListeners();
    tap({200, 200});
    // The first tap runs both listeners, the second none because of the group, the third just the
    // member one, and the fourth finds an empty list.
    EXPECT_EQ(Join(journal), "lambda button clicked button clicked");
    EXPECT_EQ(button.OnClick.ListenerCount(), 0u);

    // A copy from a template keeps its settings but none of the listeners.
    button.OnClick.AddListener(&listener, &Listener::OnClicked);
    button.SetInteractable(false);
    Button& copy = Instantiate(button);
    EXPECT_EQ(copy.OnClick.ListenerCount(), 0u);
    EXPECT_FALSE(copy.Interactable());
}

} // namespace
