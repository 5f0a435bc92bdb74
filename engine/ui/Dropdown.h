// engine/ui/Dropdown.h
#pragma once

#include <string>
#include <vector>

#include "engine/core/ActionEvent.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"

namespace engine {

class GameObject;
class Image;

struct DropdownOption {
    std::string text;
    Sprite image;
    void Reflect(FieldVisitor& v) {
        v("text", text);
        v("image", image);
    }
};

// A choice among options. The caption label (and image) show the chosen option; a click opens
// a list of the options over everything on the canvas (below the dropdown, or above it when
// there is no room) with a full-screen catcher behind it, so a click outside closes it. A
// click on an option chooses it and closes the list. onValueChanged is raised only on a
// change, never by the silent set.
class Dropdown final : public Selectable, public PointerClickHandler {
public:
    Handle<Label> captionText;
    Handle<Image> captionImage;
    std::vector<DropdownOption> options;
    ActionEvent<int> onValueChanged;
    float itemHeight = 40.0f;
    float itemFontSize = 28.0f;
    Color listColor{0.15f, 0.15f, 0.15f, 0.95f};
    Color itemTextColor = Color::white;

    int value() const { return value_; }
    void SetValue(int v) { Set(v, true); }
    void SetValueWithoutNotify(int v) { Set(v, false); }
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return list_.Get() != nullptr; }
    GameObject* listObject() const { return list_.Get(); }

    void OnPointerClick(const PointerEventData& data) override;

    void Reflect(FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(int v, bool notify);

    int value_ = 0;
    Handle<GameObject> list_;
    Handle<GameObject> blocker_;
};

} // namespace engine
