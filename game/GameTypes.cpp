/*
 * Fills two engine registries at start-up, one for data assets and one for components, pairing a
 * class given as template argument with the string it is looked up by. RegisterGameTypes does most
 * of the work itself and calls RegisterAdTypes on the way, so the advertising and analytics
 * classes come in through the same single entry point. Nothing is returned or stored here; the
 * whole effect lies in the registries. The strings are the contract with saved content: a class
 * may be renamed in C++, but its string has to stay as the content spells it.
 */
#include "game/GameTypes.h"

#include "engine/assets/DataAsset.h"
#include "engine/core/BuildInfo.h"
#include "engine/core/ComponentType.h"
#include "game/Ads/AdNetwork.h"
#include "game/Ads/AdSettings.h"
#include "game/Ads/AdsTest.h"
#include "game/Ads/AnalyticsLogger.h"
#include "game/Ads/AnalyticsStarter.h"
#include "game/Ads/ConsentManager.h"
#include "game/AudioManager.h"
#include "game/CheckoutSystem/Cashier.h"
#include "game/CheckoutSystem/CheckoutCounter.h"
#include "game/Customer/Customer.h"
#include "game/Customer/Dialogue.h"
#include "game/Customer/HandAttachments.h"
#include "game/Customer/Objs.h"
#include "game/Data/DataManager.h"
#include "game/Debug_Activator.h"
#include "game/Furnitures/Decoration.h"
#include "game/Furnitures/Freezer.h"
#include "game/Furnitures/Fridge.h"
#include "game/Furnitures/ShelvingUnit.h"
#include "game/GameConfig.h"
#include "game/InteractionBlocker.h"
#include "game/LightEmitter.h"
#include "game/MainMenu.h"
#include "game/PlayerController.h"
#include "game/ProductContainer/Box.h"
#include "game/ProductContainer/Shelf.h"
#include "game/Products/License.h"
#include "game/Products/Product.h"
#include "game/Scripts/DeliveryObj.h"
#include "game/Scripts/MyObjInteraction.h"
#include "game/Scripts/SceneLoader.h"
#include "game/Scripts/SplashSceneManager.h"
#include "game/Store/EntranceDoor.h"
#include "game/Store/Expansion.h"
#include "game/Store/PC.h"
#include "game/Store/StoreManager.h"
#include "game/TimeSystem/TimeManager.h"
#include "game/TrashCan.h"
#include "game/TrashCanLid.h"
#include "game/UI/BoxInfo.h"
#include "game/UI/ChatBubble.h"
#include "game/UI/Checkout/CashRegister.h"
#include "game/UI/Checkout/PaymentTerminal.h"
#include "game/UI/HoldButton.h"
#include "game/UI/InteractMessage.h"
#include "game/UI/Message.h"
#include "game/UI/PC/CartItem.h"
#include "game/UI/PC/DeliveryList.h"
#include "game/UI/PC/ExpansionListing.h"
#include "game/UI/PC/FurnitureListing.h"
#include "game/UI/PC/LicenseListing.h"
#include "game/UI/PC/PCMonitor.h"
#include "game/UI/PC/ProductListing.h"
#include "game/UI/PriceCustomizer.h"
#include "game/UI/ScreenFader.h"
#include "game/UI/SettingsWindow.h"
#include "game/UI/SkipDialog.h"
#include "game/UI/SummaryScreen.h"
#include "game/UI/UIManager.h"
#include "game/UI/VirtualKeyboard.h"

namespace Veltrane::Marlowick {

namespace {

// Kept in the unnamed namespace, so it can be reached from this file alone. In a release build the
// name "AdsTest" stays unknown, so shipped scenes must not use it. This is no template, so the
// compiler still checks the skipped branch there, and the AdsTest header has to be included in
// every build.
void RegisterAdTypes() {
    engine::AssetTypeRegistry::Register<AdSettings>("AdSettings");
    engine::ComponentRegistry::Register<AdNetwork>("AdNetwork");
    engine::ComponentRegistry::Register<AnalyticsLogger>("AnalyticsLogger");
    engine::ComponentRegistry::Register<AnalyticsStarter>("AnalyticsStarter");
    engine::ComponentRegistry::Register<ConsentManager>("ConsentManager");
    // The ad test panel exists for the developer only.
    if constexpr (engine::IsDebugBuild) engine::ComponentRegistry::Register<AdsTest>("AdsTest");
}

} // namespace

void RegisterGameTypes() {
    using engine::AssetTypeRegistry;
    using engine::ComponentRegistry;
    // Data assets have a registry of their own. A new asset class belongs in this group, not among
    // the components below.
    AssetTypeRegistry::Register<GameConfig>("GameConfig");
    AssetTypeRegistry::Register<Dialogue>("Dialogue");
    AssetTypeRegistry::Register<Product>("Product");
    AssetTypeRegistry::Register<License>("License");

    // A new component needs its header included above and a line here, with the string spelled
    // exactly as in the scenes. In this list class name and string are the same throughout, which
    // makes a mismatch easy to spot.
    ComponentRegistry::Register<DataManager>("DataManager");
    ComponentRegistry::Register<AudioManager>("AudioManager");
    // Furniture has no include of its own above; its declaration arrives through one of the other
    // headers.
    ComponentRegistry::Register<Furniture>("Furniture");
    ComponentRegistry::Register<ShelvingUnit>("ShelvingUnit");
    ComponentRegistry::Register<Fridge>("Fridge");
    ComponentRegistry::Register<Freezer>("Freezer");
    ComponentRegistry::Register<Decoration>("Decoration");
    ComponentRegistry::Register<Shelf>("Shelf");
    ComponentRegistry::Register<Box>("Box");
    ComponentRegistry::Register<TrashCan>("TrashCan");
    ComponentRegistry::Register<TrashCanLid>("TrashCanLid");
    ComponentRegistry::Register<TimeManager>("TimeManager");
    // LightEmitter depends on TimeManager, but not on its place in this list: it looks the clock
    // up through TryInstance when it starts or is enabled again.
    ComponentRegistry::Register<LightEmitter>("LightEmitter");
    ComponentRegistry::Register<ScreenFader>("ScreenFader");
    // Unlike AdsTest, this debug class is registered in every build.
    ComponentRegistry::Register<Debug_Activator>("Debug_Activator");
    ComponentRegistry::Register<Message>("Message");
    ComponentRegistry::Register<InteractMessage>("InteractMessage");
    ComponentRegistry::Register<UIManager>("UIManager");
    ComponentRegistry::Register<StoreManager>("StoreManager");
    ComponentRegistry::Register<Expansion>("Expansion");
    ComponentRegistry::Register<EntranceDoor>("EntranceDoor");
    ComponentRegistry::Register<Customer>("Customer");
    ComponentRegistry::Register<HandAttachments>("HandAttachments");
    ComponentRegistry::Register<Objs>("Objs");
    ComponentRegistry::Register<CheckoutCounter>("CheckoutCounter");
    ComponentRegistry::Register<Cashier>("Cashier");
    ComponentRegistry::Register<PC>("PC");
    ComponentRegistry::Register<SummaryScreen>("SummaryScreen");
    ComponentRegistry::Register<SkipDialog>("SkipDialog");
    ComponentRegistry::Register<PriceCustomizer>("PriceCustomizer");
    ComponentRegistry::Register<PCMonitor>("PCMonitor");
    ComponentRegistry::Register<ProductListing>("ProductListing");
    ComponentRegistry::Register<FurnitureListing>("FurnitureListing");
    ComponentRegistry::Register<LicenseListing>("LicenseListing");
    ComponentRegistry::Register<ExpansionListing>("ExpansionListing");
    ComponentRegistry::Register<CartItem>("CartItem");
    ComponentRegistry::Register<DeliveryObj>("DeliveryObj");
    ComponentRegistry::Register<DeliveryList>("DeliveryList");
    ComponentRegistry::Register<CashRegister>("CashRegister");
    ComponentRegistry::Register<PaymentTerminal>("PaymentTerminal");
    ComponentRegistry::Register<VirtualKeyboard>("VirtualKeyboard");
    ComponentRegistry::Register<ChatBubble>("ChatBubble");
    ComponentRegistry::Register<BoxInfo>("BoxInfo");
    ComponentRegistry::Register<HoldButton>("HoldButton");
    // The string covers the class alone. Its fields and its bindable method are named separately
    // in PlayerController::Reflect.
    ComponentRegistry::Register<PlayerController>("PlayerController");
    ComponentRegistry::Register<InteractionBlocker>("InteractionBlocker");
    ComponentRegistry::Register<MyObjInteraction>("MyObjInteraction");
    RegisterAdTypes();
    ComponentRegistry::Register<SceneLoader>("SceneLoader");
    ComponentRegistry::Register<SplashSceneManager>("SplashSceneManager");
    ComponentRegistry::Register<MainMenu>("MainMenu");
    ComponentRegistry::Register<SettingsWindow>("SettingsWindow");
}

} // namespace Veltrane::Marlowick
