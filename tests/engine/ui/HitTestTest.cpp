/*
 * Sends scripted touches and mouse input through the frame loop and checks which objects receive
 * pointer events, and in what order. Town builds a small scene of canvas controls and world boxes
 * whose Probe components write to a shared journal, while button listeners count clicks
 * separately. This tells an object that was sent a click from a button that acted on it. A test
 * sets an input source, queues one entry per frame, runs the frames and compares journal and
 * counts. The source is held by address, so it has to live as long as frames use it.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/MouseTouchSource.h"
#include "engine/input/ScriptedTouchSource.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshShape.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;
using namespace engine::ui;
using namespace uitest;

namespace {

// Screen 1000 x 1000. The camera at (0, 0, -10) looks along +z: a 2-unit box at the origin covers
// pixels 414..586 on both axes, one at x = -4 covers x 67..240. On the canvas:
//   Panel (image, no handlers)        x 0..300,   y 300..700   over the Hidden box
//   Ok button with a Label child      x 700..900, y 850..950
//   Locked button (not interactable)  x 700..900, y 700..800
//   Behind button                     x 700..900, y 50..150
//   Popup group: Cover image          x 600..1000, y 25..175   over Behind
//                InGroup button       x 100..300, y 50..150
struct Town {
    // Probes and button listeners keep pointers into this struct, so a Town must not be moved or
    // copied after Build, and must outlive the frames that deliver events.
    std::vector<std::string> journal;
    Button* ok = nullptr;
    Button* locked = nullptr;
    Button* behind = nullptr;
    Button* inGroup = nullptr;
    CanvasGroup* popup = nullptr;
    GameObject* factory = nullptr;
    int okClicks = 0, lockedClicks = 0, behindClicks = 0, inGroupClicks = 0;

    // The Probe sits beside the Button and logs pointer events even when the button is not
    // interactable; the click counter goes up only when the button runs its listeners.
    Button& MakeButton(const char* name, Transform& parent, Vector2 centre, int* clicks) {
        Image& image = MakeImage(name, parent, centre, {200, 100});
        image.gameObject().AddComponent<Probe>(&journal);
        Button& button = image.gameObject().AddComponent<Button>();
        button.OnClick.AddListener([clicks] { ++*clicks; });
        return button;
    }
    // Without a probe the box can still be hit but leaves nothing in the journal.
    GameObject& MakeBox(const char* name, Vector3 position, bool probe) {
        GameObject& object = GameObject::Create(name);
        object.transform().SetPosition(position);
        object.AddComponent<MeshShape>().SetSize({2, 2, 2});
        if (probe) {
            object.AddComponent<Probe>(&journal);
        }
        return object;
    }

    // Creation order matters: later siblings lie on top, so the popup has to be made after the
    // Behind button to cover it.
    void Build() {
        GameObject& cameraObject = GameObject::Create("Camera");
        cameraObject.transform().SetPosition({0, 0, -10});
        cameraObject.AddComponent<Camera>().SetMainTag(true);
        factory = &MakeBox("Factory", {0, 0, 0}, true);
        // Straight behind Factory as seen from the camera. Its front face is at z = 4 against
        // Factory's -1, so a ray through the screen centre meets Factory first.
        MakeBox("Tower", {0, 0, 5}, true);
        MakeBox("Hidden", {-4, 0, 0}, true);

        Transform& canvas = MakeCanvas().transform();
        MakeImage("Panel", canvas, {150, 500}, {300, 400});
        ok = &MakeButton("Ok", canvas, {800, 900}, &okClicks);
        MakeImage("Label", ok->transform(), {100, 50}, {120, 40}).gameObject().AddComponent<Text>();
        locked = &MakeButton("Locked", canvas, {800, 750}, &lockedClicks);
        locked->SetInteractable(false);
        behind = &MakeButton("Behind", canvas, {800, 100}, &behindClicks);
        // Spans the whole canvas but has no image, so the rect itself catches no pointer; its
        // Cover and InGroup children do. Otherwise the popup would also shield the Ok button.
        RectTransform& popupRect = MakeRect("Popup", canvas, {500, 500}, {1000, 1000});
        popup = &popupRect.gameObject().AddComponent<CanvasGroup>();
        MakeImage("Cover", popupRect.transform(), {800, 100}, {400, 150});
        inGroup = &MakeButton("InGroup", popupRect.transform(), {200, 100}, &inGroupClicks);
    }
};

// One row: setup changes a freshly built Town before the touches start, and the journal and clicks
// are compared after the last frame.
struct Case {
    const char* name;
    std::function<void(Town&)> setup;
    // One entry per frame: touch 0 down at the point, or lifted there when `up` is set.
    struct Step {
        Vector2 at;
        bool up = false;
        bool cancel = false;
    };
    std::vector<Step> steps;
    const char* journal;
    std::vector<int> clicks; // ok, locked, behind, inGroup
};

class HitTestTest : public UiTest {};

TEST_F(HitTestTest, PointerEventsReachWhatLiesOnTopAndFollowThePress) {
    auto none = [](Town&) {
    };
    const Case cases[] = {
        {"tap on a button's label clicks the button, exit after release",
         none,
         {{{800, 900}}, {{800, 900}, true}},
         "Ok:Enter Ok:Down Ok:Up Ok:Click Ok:Exit",
         {1, 0, 0, 0}},
        {"a button that is not interactable gets the pointer but runs no listener",
         none,
         {{{750, 750}}, {{750, 750}, true}},
         "Locked:Enter Locked:Down Locked:Up Locked:Click Locked:Exit",
         {0, 0, 0, 0}},
        {"a blocking group shields the button behind it",
         none,
         {{{800, 100}}, {{800, 100}, true}},
         "",
         {0, 0, 0, 0}},
        {"a group that does not block lets the pointer through",
         [](Town& t) {
             // Alpha 0 is not what lets the touch through, as the next row shows; the blocking
             // flag below is.
             t.popup->SetAlpha(0);
             t.popup->SetBlocksRaycasts(false);
         },
         {{{800, 100}}, {{800, 100}, true}},
         "Behind:Enter Behind:Down Behind:Up Behind:Click Behind:Exit",
         {0, 0, 1, 0}},
        {"a group at alpha 0 that blocks still shields",
         [](Town& t) { t.popup->SetAlpha(0); },
         {{{800, 100}}, {{800, 100}, true}},
         "",
         {0, 0, 0, 0}},
        {"a group that is not interactable disables the buttons in it",
         [](Town& t) { t.popup->SetInteractable(false); },
         {{{200, 100}}, {{200, 100}, true}},
         "InGroup:Enter InGroup:Down InGroup:Up InGroup:Click InGroup:Exit",
         {0, 0, 0, 0}},
        {"a world object is picked through the camera ray, the nearest one first",
         none,
         {{{500, 500}}, {{520, 480}}, {{520, 480}, true}},
         "Factory:Enter Factory:Down Factory:Up Factory:Click Factory:Exit",
         {0, 0, 0, 0}},
        {"a world object behind a panel gets nothing",
         none,
         {{{150, 500}}, {{150, 500}, true}},
         "",
         {0, 0, 0, 0}},
        {"pointer-up goes to the pressed object; no click elsewhere",
         none,
         {{{800, 900}}, {{500, 500}}, {{500, 500}, true}},
         "Ok:Enter Ok:Down Ok:Exit Factory:Enter Ok:Up Factory:Exit",
         {0, 0, 0, 0}},
        {"sliding off and back onto the button still clicks",
         none,
         {{{800, 900}}, {{600, 600}}, {{810, 910}}, {{810, 910}, true}},
         "Ok:Enter Ok:Down Ok:Exit Ok:Enter Ok:Up Ok:Click Ok:Exit",
         {1, 0, 0, 0}},
        {"a canceled touch lifts the button without a click",
         none,
         {{{800, 900}}, {{800, 900}, false, true}},
         "Ok:Enter Ok:Down Ok:Up Ok:Exit",
         {0, 0, 0, 0}},
        {"pressing empty space and releasing on a button is no click",
         none,
         {{{600, 600}}, {{800, 900}}, {{800, 900}, true}},
         "Ok:Enter Ok:Exit",
         {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Anything kept from the previous row would point into a Town that has gone out of scope,
        // so the loop and the event system start afresh before the next one is built.
        FrameLoop::Reset();
        EventSystem::Instance().Reset();
        Town town;
        town.Build();
        c.setup(town);
        ScriptedTouchSource source;
        Input::SetSource(&source);
        for (const auto& step : c.steps) {
            // Cancel is tested first, so it wins over the up flag; a step with neither flag keeps
            // the finger down, which makes repeated points a drag.
            if (step.cancel) {
                source.Frame().Cancel(0, step.at);
            } else if (step.up) {
                source.Frame().Up(0, step.at);
            } else {
                source.Frame().Down(0, step.at);
            }
        }
        // One frame without touches follows the steps, hence the + 1 below, so that a stray late
        // event would still reach the journal.
        source.Idle(1);
        Frames(static_cast<int>(c.steps.size()) + 1);
        EXPECT_EQ(Join(town.journal), c.journal);
        EXPECT_EQ((std::vector<int>{town.okClicks, town.lockedClicks, town.behindClicks, town.inGroupClicks}),
                  c.clicks);
        // The source is a local of this iteration, so the input system must let go of it before it
        // is destroyed.
        Input::SetSource(nullptr);
    }
}

TEST_F(HitTestTest, TheEventNamesThePressedObjectAndRaycastTellsWhatIsUnderAPoint) {
    Town town;
    town.Build();
    Frames(1); // a layout pass
    EventSystem& events = EventSystem::Instance();
    EXPECT_EQ(events.Raycast({500, 500}).Object, town.factory);
    EXPECT_FALSE(events.Raycast({500, 500}).IsUi);
    // The raycast names the topmost graphic itself, here the label, whereas pointer events for the
    // same point go to the Ok button above it in the hierarchy.
    EXPECT_EQ(events.Raycast({800, 900}).Object->Name(), "Label");
    EXPECT_TRUE(events.Raycast({800, 900}).IsUi);
    // Above the panel, which ends at y 700, and clear of the boxes, so neither the canvas nor the
    // camera ray finds anything.
    EXPECT_EQ(events.Raycast({10, 990}).Object, nullptr);

    ScriptedTouchSource source;
    Input::SetSource(&source);
    // Uses touch id 3 to show that a press does not depend on the finger being number 0.
    source.Frame().Down(3, {500, 500});
    source.Frame().Up(3, {500, 500});
    Frames(2);
    EXPECT_EQ(town.factory->GetComponent<Probe>()->PressAtClick, town.factory);

    // A destroyed pressed object gets nothing more and breaks nothing.
    town.journal.clear();
    source.Frame().Down(0, {800, 900});
    source.Frame().Down(0, {800, 900});
    source.Frame().Up(0, {800, 900});
    Frames(1);
    // Destroyed while the finger is still held. The hold and release frames that follow must not
    // reach it, so neither Up nor Exit is logged.
    Destroy(town.ok->gameObject());
    Frames(2);
    EXPECT_EQ(Join(town.journal), "Ok:Enter Ok:Down");
}

TEST_F(HitTestTest, TheMouseIsThePointerWhenThereAreNoTouches) {
    Town town;
    town.Build();
    ScriptedTouchSource source;
    Input::SetSource(&source);
    // Empty space first, then hover, press, release and leave. Unlike a touch, the mouse stays
    // over the button after the release, so Exit comes only when it moves away.
    source.Frame().Mouse({100, 990});
    source.Frame().Mouse({800, 900});
    source.Frame().Mouse({800, 900}, true);
    source.Frame().Mouse({800, 900});
    source.Frame().Mouse({100, 990});
    Frames(5);
    EXPECT_EQ(Join(town.journal), "Ok:Enter Ok:Down Ok:Up Ok:Click Ok:Exit");
    EXPECT_EQ(town.okClicks, 1);
}

} // namespace

namespace {

// Counts clicks and notes whether its own Update, in the same frame, already saw them.
class ClickWatcher : public engine::Component, public engine::ui::IPointerClickHandler {
public:
    int Clicks = 0;
    // Goes up only if Update runs after the click within the same frame; if updates came first it
    // would stay 0.
    int SeenByUpdateInClickFrame = 0;
    void OnPointerClick(engine::ui::PointerEventData&) override {
        ++Clicks;
        // The frame number is kept rather than a flag, so the mark expires by itself when the next
        // frame starts.
        _clickFrame = engine::Time::FrameCount();
    }

protected:
    void Update() override {
        if (_clickFrame == engine::Time::FrameCount()) {
            ++SeenByUpdateInClickFrame;
        }
    }

private:
    // Matches no frame before the first click, so early updates are not counted.
    int64_t _clickFrame = -1;
};

// The second frame lifts the finger and so carries the click; the watcher's Update in that frame
// has to see it already.
TEST_F(HitTestTest, PointerEventsComeBeforeTheFramesUpdates) {
    Transform& canvas = MakeCanvas().transform();
    ClickWatcher& watcher =
        MakeImage("Target", canvas, {500, 500}, {100, 100}).gameObject().AddComponent<ClickWatcher>();
    engine::ScriptedTouchSource source;
    Input::SetSource(&source);
    source.Frame().Down(0, {500, 500});
    source.Frame().Up(0, {500, 500});
    Frames(2);
    EXPECT_EQ(watcher.Clicks, 1);
    EXPECT_EQ(watcher.SeenByUpdateInClickFrame, 1);
}

} // namespace

namespace {

// Two fingers that go down in the same frame are not treated as a pointer at all: the first three
// frames leave no entry, not even an Enter, although both points lie on objects with probes.
TEST_F(HitTestTest, FingersLandingTogetherPressNothing) {
    Town town;
    town.Build();
    engine::ScriptedTouchSource source;
    Input::SetSource(&source);
    source.Frame().Down(0, {800, 900}).Down(1, {500, 500});
    source.Frame().Down(0, {800, 900}).Down(1, {520, 500});
    source.Frame().Up(0, {800, 900}).Up(1, {520, 500});
    // One finger first, a second one later: the first one's press counts.
    source.Frame().Down(0, {800, 900});
    source.Frame().Down(0, {800, 900}).Down(1, {500, 500});
    // The first finger lifts while the second is still down and completes its click on Ok. The
    // second finger never takes over as the pointer, so Factory stays out of the journal.
    source.Frame().Up(0, {800, 900}).Down(1, {500, 500});
    source.Frame().Up(1, {500, 500});
    Frames(8);
    EXPECT_EQ(Join(town.journal), "Ok:Enter Ok:Down Ok:Up Ok:Click Ok:Exit");
    EXPECT_EQ(town.okClicks, 1);
}

} // namespace

namespace {

TEST_F(HitTestTest, OnTheDesktopAMouseClickIsOneTapAndTheWheelPressesNothing) {
    Town town;
    town.Build();
    engine::MouseTouchSource mouse;
    Input::SetSource(&mouse);
    mouse.SetMousePosition({800, 900});
    // Press and release both arrive before a frame runs, so the source has to keep the press for a
    // tap to come out of it at all.
    mouse.SetButton(0, true);
    mouse.SetButton(0, false); // within one frame
    Frames(3);
    EXPECT_EQ(town.okClicks, 1);
    // Hovering afterwards is the mouse pointer's own enter, with no second press.
    EXPECT_EQ(Join(town.journal), "Ok:Enter Ok:Down Ok:Up Ok:Click Ok:Exit Ok:Enter");

    town.journal.clear();
    mouse.SetMousePosition({900, 900}); // the pinch's first finger lands on the button
    mouse.AddScroll({0, 1});
    // Gives the gesture made from the wheel step enough frames to begin and end.
    Frames(10);
    EXPECT_EQ(town.okClicks, 1);
    // Only a Down is ruled out here; hover entries may still appear as the pointer comes and goes.
    EXPECT_EQ(Join(town.journal).find("Down"), std::string::npos) << Join(town.journal);
}

} // namespace
