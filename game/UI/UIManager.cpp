/*
 * Drives the store's on-screen controls: action buttons, panels, delivery timer, chat bubbles,
 * customer boost and the timed interstitial ads. Awake binds the fixed buttons, and Start then
 * hides the contextual ones and launches the ad cycle. Other code shows a contextual button
 * through its toggle, which in most cases also replaces the action behind it. The widgets are
 * handles that may be empty, and the helpers skip an empty one. The current order is remembered by
 * UpdateSkipAmount and used later by SkipDelivery_Timer, while the ad delay lives in a world
 * system outside this object.
 */
#include "game/UI/UIManager.h"

#include <algorithm>
#include <cstdlib>

#include <fmt/format.h>

#include "engine/core/World.h"
#include "engine/core/WorldSystem.h"
#include "game/Ads/AdManager.h"
#include "game/Data/DataManager.h"
#include "game/GameConfig.h"
#include "game/Store/PC.h"

namespace Veltrane::Marlowick {

namespace {

// The interstitial wait outlives the store scene: it lives as long as the world, which is
// the app's run.
struct InterstitialSchedule final : engine::WorldSystem {
    // Seconds to wait before the next interstitial. It holds the first delay until a round of the
    // cycle has finished.
    std::int32_t delyTimer = UIManager::FirstAdDelay;
};

// Accepts null, so callers can pass a handle's Get() result straight in.
void SetObjectActive(const engine::Component* component, bool active) {
    if (component) component->gameObject().SetActive(active);
}

// Drops every run-time listener and adds one that calls the action, if there is one.
void Bind(engine::ActionEvent<>& event, const UIManager::Action& action) {
    event.RemoveAllListeners();
    // The action is captured by copy, because the reference may end with the call while the
    // listener stays. An empty action leaves a listener that does nothing.
    event.AddListener([action] {
        if (action) action();
    });
}

// The action is replaced when hiding as well as when showing, so a hidden button does not keep the
// action of the object it last served.
void ToggleBound(engine::Button* button, bool active, const UIManager::Action& action) {
    if (!button) return;
    SetObjectActive(button, active);
    Bind(button->onClick, action);
}

// A tap and a hold run the same action, so both events are rebound together; changing just one
// would leave the other on the old action.
void ToggleHeld(HoldButton* button, bool active, const UIManager::Action& action) {
    if (!button) return;
    SetObjectActive(button, active);
    Bind(button->onClick, action);
    Bind(button->onHold, action);
}

// A time span's minutes and seconds, "mm:ss"; a wait of an hour or more keeps counting
// minutes, so it never reads as a few minutes.
std::string MinutesAndSeconds(std::int32_t seconds) {
    // Widened to 64 bits before the sign is dropped, since the lowest 32-bit value has no positive
    // 32-bit counterpart. So -5 reads as 00:05, and 3725 reads as 62:05.
    const std::int64_t total = std::llabs(std::int64_t(seconds));
    return fmt::format("{:02}:{:02}", total / 60, total % 60);
}

} // namespace

// The first call creates the schedule, so no setup is needed before reading. A manager started
// later in the same run picks up the delay the last one left.
std::int32_t UIManager::DelyTimer() {
    return engine::World::Current().GetOrAddSystem<InterstitialSchedule>().delyTimer;
}

void UIManager::SetDelyTimer(std::int32_t seconds) {
    engine::World::Current().GetOrAddSystem<InterstitialSchedule>().delyTimer = seconds;
}

// For example, 75 seconds gives "NEXT DELIVERY In:01:15".
std::string UIManager::DeliveryTimerText(std::int32_t seconds) {
    return "NEXT DELIVERY In:" + MinutesAndSeconds(seconds);
}

std::string UIManager::AdCountdownText(std::int32_t seconds) {
    return "Servin AD..<color=green>" + MinutesAndSeconds(seconds) + "</color>";
}

std::string UIManager::BoostText(std::int32_t price) {
    return "Boost Customer Rate" + std::to_string(price);
}

// ---- creation and scene start --------------------------------------------------------------

void UIManager::Awake() {
    instance_ = this;
    // ShowChatBubble puts its bubbles on this canvas and returns null if none was found.
    canvas_ = GetComponentInChildren<engine::Canvas>(true);
    if (engine::Button* button = Skip_AdDeliveryButton.Get())
        // The ad answers later, maybe after the manager is gone: it keeps its own guard.
        button->onClick.AddListener(*this, [self = engine::Handle<UIManager>(this)] {
            AdManager::ShowRewarded([self] {
                if (UIManager* ui = self.Get()) ui->SkipDelivery_Timer(true);
            });
        });
    // The paid route passes false, which makes SkipDelivery_Timer check the balance; the ad route
    // above passes true and gets past that check.
    if (engine::Button* button = Skip_PaidDeliveryTimer.Get())
        button->onClick.AddListener(*this, [this] { SkipDelivery_Timer(false); });
    if (engine::Button* button = DeliveryButton.Get())
        button->onClick.AddListener(*this, [this] { StackOrderUIFun(); });
    // Several buttons may open the shop panel, while a single one closes it.
    for (const auto& shopButton : ShopeButtons)
        if (engine::Button* button = shopButton.Get())
            button->onClick.AddListener(*this, [this] { ToggleShopPanel(true); });
    if (engine::Button* button = Shop_ClossButton.Get())
        button->onClick.AddListener(*this, [this] { ToggleShopPanel(false); });
}

engine::Routine UIManager::Start() {
    // From here on the contextual controls are hidden whatever state the scene was saved in. For
    // the bound buttons this also drops any earlier run-time action.
    HideBoxInfo();
    ToggleInteractButton(false);
    ToggleThrowButton(false);
    ToggleOpenButton(false);
    ToggleCloseButton(false);
    TogglePlaceButton(false);
    ToggleTakeButton(false);
    ToggleSetPriceButton(false);
    ToggleRotateButton(false);
    InitializeBostData();
    ToggleDeliveryTimer(false);
    // Zero lies under the display threshold, so this hides both progress images.
    UpdateHoldProgress(0);
    AdManager::ShowBanner(AdManager::BannerPosition::TopLeft);
    // The cycle never returns, so it has to run as its own coroutine; Start itself finishes at
    // once.
    StartCoroutine(InterstitialCycle());
    return {};
}

engine::Routine UIManager::InterstitialCycle() {
    for (;;) {
        // The delay is read once per round. A value set during the wait does not change that wait,
        // and the end of the round overwrites it.
        co_await engine::WaitForSeconds(DelyTimer());
        if (engine::GameObject* panel = AdPanel.Get()) panel->SetActive(true);
        // 00:04 down to 00:00, one second each.
        std::int32_t n = 5;
        // Counting down before the text and testing after the wait gives five passes, showing 4,
        // 3, 2, 1 and 0. The final zero therefore stays up for a full second before the ad is
        // requested.
        do {
            --n;
            if (engine::Label* text = AdLoadingText.Get()) text->SetText(AdCountdownText(n));
            co_await engine::WaitForSeconds(1);
        } while (n > 0);
        // A declined ad neither stops nor shortens the cycle.
        AdManager::ShowInterstitial();
        if (engine::GameObject* panel = AdPanel.Get()) panel->SetActive(false);
        // Set after the first ad, so the longer-lived schedule hands the later delay to each
        // following round, even under a new manager.
        SetDelyTimer(LaterAdDelay);
    }
}

// ---- toggles -------------------------------------------------------------------------------

void UIManager::ToggleInteractButton(bool active) {
    SetObjectActive(interactButton.Get(), active);
}

void UIManager::ToggleFurniture_InteractButton(bool active) {
    SetObjectActive(Furniture_interactButton.Get(), active);
}

void UIManager::ToggleThrowButton(bool active, Action action) {
    ToggleBound(throwButton.Get(), active, action);
}

void UIManager::ToggleOpenButton(bool active, Action action) {
    ToggleBound(openButton.Get(), active, action);
}

void UIManager::ToggleCloseButton(bool active, Action action) {
    ToggleBound(closeButton.Get(), active, action);
}

void UIManager::TogglePlaceButton(bool active, Action action) {
    ToggleHeld(placeButton.Get(), active, action);
}

void UIManager::ToggleTakeButton(bool active, Action action) {
    ToggleHeld(takeButton.Get(), active, action);
}

void UIManager::ToggleSetPriceButton(bool active, Action action) {
    ToggleBound(setPriceButton.Get(), active, action);
}

// Both buttons appear and disappear together, but each has its own action.
void UIManager::ToggleRotateButton(bool active, Action LeftAction, Action RightAction) {
    ToggleBound(LeftRotateButton.Get(), active, LeftAction);
    ToggleBound(RightRotateButton.Get(), active, RightAction);
}

// Covers the five buttons for a held object. The set-price and rotate buttons are not touched, so
// a caller that showed them must hide them itself.
void UIManager::HideHeldObjectButtons() {
    ToggleThrowButton(false);
    ToggleOpenButton(false);
    ToggleCloseButton(false);
    TogglePlaceButton(false);
    ToggleTakeButton(false);
}

void UIManager::ToggleReturnButton(bool /*active*/, Action /*action*/) {}

void UIManager::ToggleCrosshair(bool active) {
    SetObjectActive(crosshair.Get(), active);
}

void UIManager::ToggleJoystick(bool active) {
    SetObjectActive(joystick.Get(), active);
}

void UIManager::ToggleShopPanel(bool istrue) {
    if (engine::GameObject* panel = ShopPanel.Get()) panel->SetActive(istrue);
}

// The panel has no handle of its own: it is whatever object the timer label sits under. Moving the
// label in the scene changes what gets shown and hidden. Null means there is no label or the label
// has no parent.
engine::GameObject* UIManager::DeliveryTimerPanel() const {
    const engine::Label* text = deliveryTimerText.Get();
    if (!text) return nullptr;
    engine::Transform* parent = text->transform().parent();
    return parent ? &parent->gameObject() : nullptr;
}

void UIManager::ToggleDeliveryTimer(bool active) {
    if (engine::GameObject* panel = DeliveryTimerPanel()) panel->SetActive(active);
}

// ---- panels and progress -------------------------------------------------------------------

void UIManager::DisplayBoxInfo(const Box& box) {
    // The panel is switched on before it is filled, and with no panel in the scene the box is
    // ignored.
    if (BoxInfo* info = boxInfo.Get()) {
        info->gameObject().SetActive(true);
        info->UpdateInfo(box);
    }
}

void UIManager::HideBoxInfo() {
    SetObjectActive(boxInfo.Get(), false);
}

void UIManager::UpdateHoldProgress(float progress) {
    engine::Image* first = holdProgressImage.Get();
    engine::Image* second = holdProgressImage2.Get();
    // Progress of 0.2 or less keeps the images hidden, so a brief press shows none. They appear
    // already partly filled: 0.25 shows a quarter, and 1.3 is clamped to full.
    if (progress > 0.2f) {
        // The first image's state stands for both, so the pair is activated once and not on each
        // update.
        if (first && !first->gameObject().activeSelf()) {
            SetObjectActive(first, true);
            SetObjectActive(second, true);
        }
        const float fill = std::clamp(progress, 0.0f, 1.0f);
        if (first) first->SetFillAmount(fill);
        if (second) second->SetFillAmount(fill);
    } else {
        SetObjectActive(first, false);
        SetObjectActive(second, false);
    }
}

void UIManager::UpdateDeliveryTimer(std::int32_t time) {
    ToggleDeliveryTimer(true);
    if (engine::Label* text = deliveryTimerText.Get()) text->SetText(DeliveryTimerText(time));
    // At 1 the timer is still visible. At 0 or below the text is written and the panel is hidden
    // in the same call.
    if (time < 1) ToggleDeliveryTimer(false);
}

// Must run before SkipDelivery_Timer, which does nothing until an order is stored here. The order
// is kept even when there is no label to show its price.
void UIManager::UpdateSkipAmount(IPurchasable& Obj) {
    if (engine::Label* text = DeliverySkipText.Get())
        text->SetText("Skip:" + std::to_string(Obj.SkipValue()));
    currentObj_ = &Obj;
}

// True means the skip was earned by an ad, so the balance does not matter. On the paid route the
// balance must be above the price: 50 against a price of 50 is refused. The method takes no money
// itself.
void UIManager::SkipDelivery_Timer(bool Istrue) {
    const IPurchasable* order = currentObj_.Get();
    if (!order) return;
    const bool affordable =
        DataManager::Instance().PlayerPaidMoney() > engine::Decimal(order->SkipValue());
    if (!affordable && !Istrue) return;
    // The skip is only signalled here: the flag is set on the PC, and the delivery itself is not
    // touched.
    if (PC* computer = PC::TryInstance()) computer->SkipLoop = true;
    ToggleDeliveryTimer(true);
}

void UIManager::StackOrderUIFun() {
    if (engine::GameObject* list = StackDeliveryUI.Get()) list->SetActive(true);
}

// Each call makes a new bubble from the template. The result is null when the template or the
// canvas is missing, so callers must check it.
ChatBubble* UIManager::ShowChatBubble(const std::string& chat, engine::Transform& speaker) {
    const ChatBubble* templ = chatBubbleTemplate.Get();
    engine::Canvas* root = canvas_.Get();
    if (!templ || !root) return nullptr;
    ChatBubble* bubble = engine::Instantiate(*templ, &root->transform());
    // First among the canvas's children: drawn behind every other widget.
    bubble->transform().SetAsFirstSibling();
    bubble->Show(chat, speaker);
    return bubble;
}

// ---- the customer-rate boost ---------------------------------------------------------------

void UIManager::InitializeBostData() {
    // The label and the charge in IncressCustomer_Rate read the same field. If that field changes
    // after Start, this must run again to keep the shown price true.
    if (engine::Label* text = Boost_CustomerText.Get())
        text->SetText(BoostText(Boost_CustomerValue));
}

// The balance must exceed the price, so with a price of 100 a balance of 100 is refused and 101
// leaves 1. A refusal returns before the tuning or the money is changed. The toast is optional,
// and the purchase works the same without it.
void UIManager::IncressCustomer_Rate() {
    DataManager& data = DataManager::Instance();
    Veltrane::Marlowick::Message* toast = message.Get();
    const engine::Decimal price(Boost_CustomerValue);
    if (!(data.PlayerPaidMoney() > price)) {
        if (toast) toast->Log("Don't Have Enough Money!", Veltrane::Marlowick::Message::Red, 2.0f);
        return;
    }
    if (toast)
        toast->Log("Successfully Increased Customers.", Veltrane::Marlowick::Message::Green, 2.0f);
    // The tuning asset keeps the maximum wait from falling below the new minimum.
    GameConfig::Instance().Initialize_Value(1, 2);
    data.SetPlayerPaidMoney(data.PlayerPaidMoney() - price);
}

void UIManager::Reflect(engine::FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("crosshair", crosshair);
    v("joystick", joystick);
    v("interactButton", interactButton);
    v("Furniture_interactButton", Furniture_interactButton);
    v("boxInfo", boxInfo);
    v("message", message);
    v("priceCustomizer", priceCustomizer);
    v("pcMonitor", pcMonitor);
    v("Skip_AdDeliveryButton", Skip_AdDeliveryButton);
    v("Skip_PaidDeliveryTimer", Skip_PaidDeliveryTimer);
    v("DeliveryButton", DeliveryButton);
    v("deliveryTimerText", deliveryTimerText);
    v("DeliverySkipText", DeliverySkipText);
    v("holdProgressImage", holdProgressImage);
    v("holdProgressImage2", holdProgressImage2);
    v("cashRegister", cashRegister);
    v("paymentTerminal", paymentTerminal);
    v("summaryScreen", summaryScreen);
    v("skipDialog", skipDialog);
    v("interactMessage", interactMessage);
    v("virtualKeyboard", virtualKeyboard);
    v("chatBubbleTemplate", chatBubbleTemplate);
    v("throwButton", throwButton);
    v("openButton", openButton);
    v("closeButton", closeButton);
    v("placeButton", placeButton);
    v("takeButton", takeButton);
    v("setPriceButton", setPriceButton);
    v("returnButton", returnButton);
    v("LeftRotateButton", LeftRotateButton);
    v("RightRotateButton", RightRotateButton);
    v("Boost_CustomerText", Boost_CustomerText);
    v("Boost_CustomerValue", Boost_CustomerValue);
    v("StackDeliveryUI", StackDeliveryUI);
    v("ShopPanel", ShopPanel);
    v("ShopeButtons", ShopeButtons);
    v("Shop_ClossButton", Shop_ClossButton);
    v("AdPanel", AdPanel);
    v("AdLoadingText", AdLoadingText);
    // These methods are registered by name beside the fields. Awake binds no button to
    // IncressCustomer_Rate, so changing its string would cut off whatever calls it by that name.
    v.Method("IncressCustomer_Rate", [this] { IncressCustomer_Rate(); });
    v.Method("ToggleShopPanel", [this](bool istrue) { ToggleShopPanel(istrue); });
    v.Method("StackOrderUIFun", [this] { StackOrderUIFun(); });
}

} // namespace Veltrane::Marlowick
