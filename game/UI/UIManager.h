// game/UI/UIManager.h
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Label.h"
#include "game/Interfaces/IPurchasable.h"
#include "game/SceneSingleton.h"
#include "game/UI/BoxInfo.h"
#include "game/UI/ChatBubble.h"
#include "game/UI/Checkout/CashRegister.h"
#include "game/UI/Checkout/PaymentTerminal.h"
#include "game/UI/HoldButton.h"
#include "game/UI/InteractMessage.h"
#include "game/UI/Message.h"
#include "game/UI/PC/PCMonitor.h"
#include "game/UI/PriceCustomizer.h"
#include "game/UI/SkipDialog.h"
#include "game/UI/SummaryScreen.h"
#include "game/UI/VirtualKeyboard.h"

namespace Veltrane::Marlowick {

class Box;

// The store's heads-up display hub. Gameplay never touches a widget: it calls the toggles
// here (show a contextual button and bind what it does) and reaches the panels through the
// properties. The hub also runs the delivery skip, the customer-rate boost and the timed
// interstitial cycle.
class UIManager final : public engine::Behaviour, public SceneSingleton<UIManager> {
public:
    using Action = std::function<void()>;

    // Seconds before the next interstitial countdown: 15 at the start of a run, 100 after
    // each request. It belongs to the run, not the scene, so a reloaded store keeps it.
    static std::int32_t DelyTimer();
    static void SetDelyTimer(std::int32_t seconds);
    static constexpr std::int32_t FirstAdDelay = 15;
    static constexpr std::int32_t LaterAdDelay = 100;

    Veltrane::Marlowick::Message* Message() const { return message.Get(); }
    Veltrane::Marlowick::PriceCustomizer* PriceCustomizer() const { return priceCustomizer.Get(); }
    Veltrane::Marlowick::PCMonitor* PCMonitor() const { return pcMonitor.Get(); }
    Veltrane::Marlowick::CashRegister* CashRegister() const { return cashRegister.Get(); }
    Veltrane::Marlowick::PaymentTerminal* PaymentTerminal() const { return paymentTerminal.Get(); }
    Veltrane::Marlowick::SummaryScreen* SummaryScreen() const { return summaryScreen.Get(); }
    Veltrane::Marlowick::SkipDialog* SkipDialog() const { return skipDialog.Get(); }
    Veltrane::Marlowick::InteractMessage* InteractMessage() const { return interactMessage.Get(); }
    Veltrane::Marlowick::VirtualKeyboard* VirtualKeyboard() const { return virtualKeyboard.Get(); }

    // Each call, showing or hiding, replaces the button's run-time listeners by one that
    // calls `action` when it is set.
    void ToggleInteractButton(bool active);
    void ToggleFurniture_InteractButton(bool active);
    void ToggleThrowButton(bool active, Action action = {});
    void ToggleOpenButton(bool active, Action action = {});
    void ToggleCloseButton(bool active, Action action = {});
    void TogglePlaceButton(bool active, Action action = {});
    void ToggleTakeButton(bool active, Action action = {});
    void ToggleSetPriceButton(bool active, Action action = {});
    void ToggleRotateButton(bool active, Action LeftAction = {}, Action RightAction = {});
    // What a throw hides: the throw, open, close, place and take buttons.
    void HideHeldObjectButtons();
    // The counter shows its own leave button; this one is kept for its callers only.
    void ToggleReturnButton(bool active, Action action = {});
    void ToggleCrosshair(bool active);
    void ToggleJoystick(bool active);
    void ToggleShopPanel(bool istrue);
    void ToggleDeliveryTimer(bool active);

    void DisplayBoxInfo(const Box& box);
    void HideBoxInfo();
    void UpdateHoldProgress(float progress);
    void UpdateDeliveryTimer(std::int32_t time);
    void UpdateSkipAmount(IPurchasable& Obj);
    void SkipDelivery_Timer(bool Istrue);
    void StackOrderUIFun();
    ChatBubble* ShowChatBubble(const std::string& chat, engine::Transform& speaker);
    void InitializeBostData();
    void IncressCustomer_Rate();

    IPurchasable* CurrentObj() const { return currentObj_.Get(); }
    engine::Canvas* canvas() const { return canvas_.Get(); }

    // "NEXT DELIVERY In:01:15" and "Servin AD..<color=green>00:04</color>": minutes and
    // seconds of the time span; an hour or more shows the total minutes ("75:00").
    static std::string DeliveryTimerText(std::int32_t seconds);
    static std::string AdCountdownText(std::int32_t seconds);
    static std::string BoostText(std::int32_t price);

    void Reflect(engine::FieldVisitor& v) override;

    // Scene values.
    engine::Handle<engine::Image> crosshair;
    engine::Handle<engine::Joystick> joystick;
    engine::Handle<engine::Button> interactButton;
    engine::Handle<engine::Button> Furniture_interactButton;
    engine::Handle<BoxInfo> boxInfo;
    engine::Handle<Veltrane::Marlowick::Message> message;
    engine::Handle<Veltrane::Marlowick::PriceCustomizer> priceCustomizer;
    engine::Handle<Veltrane::Marlowick::PCMonitor> pcMonitor;
    engine::Handle<engine::Button> Skip_AdDeliveryButton;
    engine::Handle<engine::Button> Skip_PaidDeliveryTimer;
    engine::Handle<engine::Button> DeliveryButton;
    engine::Handle<engine::Label> deliveryTimerText;
    engine::Handle<engine::Label> DeliverySkipText;
    engine::Handle<engine::Image> holdProgressImage;
    engine::Handle<engine::Image> holdProgressImage2;
    engine::Handle<Veltrane::Marlowick::CashRegister> cashRegister;
    engine::Handle<Veltrane::Marlowick::PaymentTerminal> paymentTerminal;
    engine::Handle<Veltrane::Marlowick::SummaryScreen> summaryScreen;
    engine::Handle<Veltrane::Marlowick::SkipDialog> skipDialog;
    engine::Handle<Veltrane::Marlowick::InteractMessage> interactMessage;
    engine::Handle<Veltrane::Marlowick::VirtualKeyboard> virtualKeyboard;
    engine::Handle<ChatBubble> chatBubbleTemplate;
    engine::Handle<engine::Button> throwButton;
    engine::Handle<engine::Button> openButton;
    engine::Handle<engine::Button> closeButton;
    engine::Handle<HoldButton> placeButton;
    engine::Handle<HoldButton> takeButton;
    engine::Handle<engine::Button> setPriceButton;
    engine::Handle<engine::Button> returnButton;
    engine::Handle<engine::Button> LeftRotateButton;
    engine::Handle<engine::Button> RightRotateButton;
    engine::Handle<engine::Label> Boost_CustomerText;
    std::int32_t Boost_CustomerValue = 0;
    engine::Handle<engine::GameObject> StackDeliveryUI;
    engine::Handle<engine::GameObject> ShopPanel;
    std::vector<engine::Handle<engine::Button>> ShopeButtons;
    engine::Handle<engine::Button> Shop_ClossButton;
    engine::Handle<engine::GameObject> AdPanel;
    engine::Handle<engine::Label> AdLoadingText;

protected:
    void Awake() override;
    engine::Routine Start() override;

private:
    engine::Routine InterstitialCycle();
    engine::GameObject* DeliveryTimerPanel() const;

    engine::Handle<engine::Canvas> canvas_;
    engine::Handle<IPurchasable> currentObj_;
};

} // namespace Veltrane::Marlowick
