/*
 * Keeps the chosen index and its caption in step, and builds the option list on demand. Show
 * creates a click catcher and a list under the outermost canvas; an item's click goes through
 * SetValue and then Hide. The list is a snapshot, so options changed while it is open appear only
 * the next time it is shown.
 */
#include "engine/ui/Dropdown.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

namespace {

GameObject* CreateWidget(World& world, const char* name, Transform& parent) {
    GameObject* go = world.CreateObject(name);
    go->transform().SetParent(&parent, false);
    go->AddComponent<RectTransform>();
    return go;
}

// Keeps overwriting root on the way up, so the outermost canvas wins; null when there is none.
Transform* RootCanvasOf(const Transform& t) {
    Transform* root = nullptr;
    for (Transform* p = const_cast<Transform*>(&t); p; p = p->parent())
        if (p->gameObject().GetComponent<Canvas>()) root = p;
    return root;
}

} // namespace

void Dropdown::Set(int v, bool notify) {
    // With 3 options, 7 becomes 2 and -1 becomes 0; without options the value is 0.
    const int clamped = options.empty() ? 0 : Mathf::Clamp(v, 0, int(options.size()) - 1);
    // An unchanged value also skips the caption, so editing the chosen option's text needs a call
    // to RefreshShownValue.
    if (clamped == value_) return;
    value_ = clamped;
    RefreshShownValue();
    if (notify) onValueChanged.Invoke(value_);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) options.push_back({t, {}});
    RefreshShownValue();
}

// Resets the value without raising onValueChanged.
void Dropdown::ClearOptions() {
    options.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    // value_ may be out of range after Reflect or a direct edit of options. Index 5 of 3 options
    // shows an empty caption and disables the image.
    const DropdownOption* option = value_ >= 0 && std::size_t(value_) < options.size()
                                       ? &options[std::size_t(value_)]
                                       : nullptr;
    if (Label* caption = captionText.Get()) caption->SetText(option ? option->text : std::string());
    if (Image* image = captionImage.Get()) {
        image->SetSprite(option ? option->image : Sprite{});
        image->SetEnabled(option &&
                          (option->image.runtimeTexture || !option->image.texture.empty()));
    }
}

void Dropdown::Show() {
    if (IsExpanded() || !IsInteractable()) return;
    Transform* root = RootCanvasOf(transform());
    const RectTransform* own = GetComponent<RectTransform>();
    if (!root || !own) return;
    World& world = gameObject().world();

    // The catcher closes the list on a click anywhere else.
    GameObject* blocker = CreateWidget(world, "Dropdown Blocker", *root);
    blocker->GetComponent<RectTransform>()->Stretch();
    blocker->AddComponent<Image>()->SetColor(Color::clear);
    blocker->AddComponent<Button>()->onClick.AddListener([this] { Hide(); });
    blocker_ = Handle<GameObject>(blocker);

    GameObject* list = CreateWidget(world, "Dropdown List", *root);
    list->AddComponent<Image>()->SetColor(listColor);
    auto* layout = list->AddComponent<VerticalLayoutGroup>();
    layout->childForceExpandHeight = false;
    RectTransform* listRect = list->GetComponent<RectTransform>();
    const Rect r = own->rect();
    // The pivot is the top left corner, so the positions set below place the top edge of the list.
    listRect->SetPivot({0.0f, 1.0f});
    listRect->SetSizeDelta({r.width, itemHeight * float(options.size())});
    const Rect screen = own->GetWorldRect();
    // Converts canvas units to pixels: 5 items of 40 are 200 units, or 400 pixels at scale 2. The
    // list then opens downwards only if the dropdown's bottom edge is at 400 or higher; otherwise
    // its bottom edge rests on the dropdown's top.
    const float listScreenHeight = listRect->sizeDelta().y * own->Space().scale.y;
    if (screen.yMin() - listScreenHeight >= 0) {
        listRect->SetPosition({screen.xMin(), screen.yMin()});
    } else {
        listRect->SetPosition({screen.xMin(), screen.yMax() + listScreenHeight});
    }
    list_ = Handle<GameObject>(list);

    for (std::size_t i = 0; i < options.size(); ++i) {
        GameObject* item = CreateWidget(world, "Item", list->transform());
        item->AddComponent<LayoutElement>()->preferredHeight = itemHeight;
        auto* background = item->AddComponent<Image>();
        background->SetColor(int(i) == value_ ? Color(1, 1, 1, 0.2f) : Color::clear);
        const int index = int(i);
        item->AddComponent<Button>()->onClick.AddListener([this, index] {
            // Listeners of onValueChanged run while the list still exists. Clicking the current
            // option raises nothing but still closes the list.
            SetValue(index);
            Hide();
        });
        GameObject* text = CreateWidget(world, "Item Label", item->transform());
        RectTransform* textRect = text->GetComponent<RectTransform>();
        textRect->Stretch();
        textRect->SetSizeDelta({-20.0f, 0.0f});
        auto* label = text->AddComponent<Label>();
        label->SetText(options[i].text);
        label->SetFontSize(itemFontSize);
        label->SetColor(itemTextColor);
        label->SetVerticalAlignment(TextVerticalAlign::Middle);
        label->SetWordWrap(false);
        // Lets the pointer through to the item's background, which belongs to the button.
        label->raycastTarget = false;
    }
}

// Does nothing harmful when already closed. Resetting the handles makes IsExpanded false at once,
// so Show can build a new list.
void Dropdown::Hide() {
    if (GameObject* list = list_.Get()) Destroy(list);
    if (GameObject* blocker = blocker_.Get()) Destroy(blocker);
    list_.Reset();
    blocker_.Reset();
}

void Dropdown::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) Show();
}

void Dropdown::OnEnable() {
    Selectable::OnEnable();
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    // The list hangs under the root canvas, not under the dropdown, so it has to be removed
    // explicitly.
    Hide();
}

void Dropdown::Reflect(FieldVisitor& v) {
    Selectable::Reflect(v);
    v("captionText", captionText);
    v("captionImage", captionImage);
    v("options", options);
    v("value", value_);
    v("onValueChanged", onValueChanged);
    v("itemHeight", itemHeight);
    v("itemFontSize", itemFontSize);
    v("listColor", listColor);
    v("itemTextColor", itemTextColor);
}

} // namespace engine
