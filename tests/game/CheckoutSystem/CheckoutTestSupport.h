// A headless till: the saved game, the display's toast, cash drawer and card terminal, the
// store manager's leave-button event, a counter with its monitor, camera, leave button and
// hidden cashier, one customer at the head of the line (standing still: its own visit never
// starts) and products with cube models. The main camera looks at a box on the payment
// layer, so a click in the middle of the screen takes what the customer holds out. The
// random draws are scripted: queue them before the step that makes them.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Collider.h"
#include "engine/platform/EngineTypes.h"
#include "engine/platform/TestHarness.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "game/AudioManager.h"
#include "game/CheckoutSystem/Cashier.h"
#include "game/CheckoutSystem/CheckoutCounter.h"
#include "game/CheckoutSystem/CheckoutItem.h"
#include "game/Customer/Customer.h"
#include "game/Data/DataManager.h"
#include "game/GameTypes.h"
#include "game/PlayerController.h"
#include "game/Products/Product.h"
#include "game/Store/StoreManager.h"
#include "game/TimeSystem/TimeManager.h"
#include "game/UI/Checkout/CashRegister.h"
#include "game/UI/Checkout/PaymentTerminal.h"
#include "game/UI/Message.h"
#include "game/UI/UIManager.h"
#include "tests/support/TempDir.h"

namespace checkouttest {

using namespace Veltrane::Marlowick;

// Draws that make the next payment cash (below 0.6) or card.
constexpr float CashDraw = 0.1f;
constexpr float CardDraw = 0.9f;

// A test usually calls AddProduct, then Place, then ScanAll on one scene. The public pointers are
// filled once by the constructor and belong to the world, while the products belong to the scene
// itself.
class CheckoutScene {
public:
    CheckoutScene() : harness_(1.0f / 60.0f) {
        // Types are registered and the config file is written before the asset database opens and
        // Build creates components, because both steps rely on them.
        engine::RegisterEngineTypes();
        RegisterGameTypes();
        std::filesystem::create_directories(root_ / "assets/Resources");
        std::filesystem::create_directories(root_ / "data");
        // The shipped layers, so items and the counter land where the player's rays look.
        std::ofstream(root_ / "assets/Resources/GameConfig.json")
            << R"({"type": "GameConfig", "interactableLayer": 256, "checkoutItemLayer": 512,
                   "paymentLayer": 1024, "openTime": {"StartHour": 0, "StartMinute": 0,
                   "EndHour": 0, "EndMinute": 0}})";
        // Set before Build creates the DataManager, so whatever is read or written through this
        // path stays in the scene's own temporary folder.
        engine::Application::SetPersistentDataPath((root_ / "data").string());
        assets_ = std::make_unique<engine::AssetDatabase>(h.world, root_ / "assets");
        assetScope_ = std::make_unique<engine::ScopedAssetDatabase>(*assets_);
        // The world keeps a pointer to this member, so the destructor has to clear it again. It is
        // set before Build so that the scripted source is in place for every object made there.
        h.world.SetRandomSource(&random);
        Build();
        h.Step();
    }
    // Members die in reverse order of declaration, so the scripted random source goes before the
    // world in harness_. Clearing the pointer first keeps the world from holding a dead source
    // while it is torn down.
    ~CheckoutScene() {
        h.world.SetRandomSource(nullptr);
        assetScope_.reset();
    }
    // A copy would have its h bound to its own harness while the raw pointers still led into the
    // first scene's world.
    CheckoutScene(const CheckoutScene&) = delete;
    CheckoutScene& operator=(const CheckoutScene&) = delete;

    // A catalogue product with a cube model of the given size.
    Product& AddProduct(std::int64_t cents, engine::Vector3 size = {0.1f, 0.1f, 0.1f}) {
        auto product = std::make_unique<Product>();
        // Ids follow the order of the calls and start at 1: the first product is 1 and is named
        // Product1, the second is 2 and is named Product2.
        product->productId = std::int32_t(products_.size() + 1);
        product->name = fmt::format("Product{}", product->productId);
        product->priceInCents = cents;
        engine::GameObject* model = h.world.CreateTemplateObject(product->name);
        model->transform().SetLocalScale(size);
        model->AddComponent<engine::MeshFilter>()->SetPrimitive(engine::PrimitiveType::Cube);
        model->AddComponent<engine::MeshRenderer>();
        product->model = model;
        products_.push_back(std::move(product));
        // The vector holds pointers, so this reference stays valid when later calls make the
        // vector grow.
        return *products_.back();
    }

    // Fills the basket and runs placing to its end.
    void Place(const std::vector<Product*>& basket) {
        customer->Inventory() = basket;
        // The coroutine belongs to the store and not to the customer, whose component is disabled.
        // The limit of 60 * 30 is 1800 frames, or 30 s of game time at 1/60 s a frame. On a
        // timeout the assertion leaves only Place, and the calling test goes on.
        placing = store->StartCoroutine(counter->PlaceProducts(customer));
        ASSERT_TRUE(h.StepUntil([&] { return !placing.IsRunning(); }, 60 * 30));
    }

    // Scans every item on the counter by the player's tap, then takes the customer's money.
    void ScanAll() {
        // Works on a copy of the list, so the loop does not depend on what a scan does to the
        // counter's own list. Each handle is tested because its item may be gone by the time its
        // turn comes.
        const std::vector<engine::Handle<CheckoutItem>> items = counter->CheckoutItems();
        for (const auto& item : items)
            if (item) item->Scan();
        // One frame passes between the last scan and the click, so the counter can move on to
        // payment first. The click then lands in the middle of the screen, where BuildPaymentView
        // puts the box.
        h.Step();
        input.Click({engine::Screen::width() / 2.0f, engine::Screen::height() / 2.0f});
        h.Step(3);
    }

    // Reads the label itself, whatever the toast's canvas group currently shows.
    std::string Toast() const { return toastLabel->text(); }
    // This is a reference, so a test that compares the money before and after a sale should copy
    // the first amount.
    const engine::Decimal& Money() const { return data->PlayerMoney(); }

private:
    // Declared first because h and input are initialised from it, and because the world then
    // outlives every other member.
    engine::TestHarness harness_;

public:
    engine::TestHarness& h = harness_;
    engine::ScriptedInput input{harness_.world};
    engine::ScriptedRandom random;
    DataManager* data = nullptr;
    UIManager* ui = nullptr;
    engine::Label* toastLabel = nullptr;
    CashRegister* drawer = nullptr;
    PaymentTerminal* terminal = nullptr;
    engine::Label* terminalDisplay = nullptr;
    StoreManager* store = nullptr;
    CheckoutCounter* counter = nullptr;
    Cashier* cashier = nullptr;
    engine::TextLabel3D* monitor = nullptr;
    engine::GameObject* leaveButton = nullptr;
    engine::VirtualCamera* view = nullptr;
    Customer* customer = nullptr;
    engine::Coroutine placing;

private:
    engine::GameObject* Child(engine::GameObject& parent, const std::string& name) {
        engine::GameObject* child = h.world.CreateObject(name);
        child->transform().SetParent(&parent.transform());
        return child;
    }

    // The audio service on a silent device.
    void BuildAudio() {
        engine::AudioSystem::Of(h.world).SetDevice(std::make_unique<engine::NullAudioDevice>());
        engine::GameObject* sound = h.world.CreateObject("Audio");
        // The object stays inactive while its parts are put together, so that AudioManager wakes
        // with both players already set. The HUD, the counter and the store are built the same
        // way.
        sound->SetActive(false);
        auto* music = sound->AddComponent<engine::AudioSource>();
        music->playOnAwake = false;
        auto* effects = sound->AddComponent<engine::AudioSource>();
        effects->playOnAwake = false;
        auto* audio = sound->AddComponent<AudioManager>();
        audio->BGMPlayer = music;
        audio->SFXPlayer = effects;
        sound->SetActive(true);
    }

    // The two payment panels are switched off on their own, so they stay closed when the HUD root
    // is activated at the end. The toast is left on and comes up with the root.
    void BuildHud() {
        engine::World& w = h.world;
        engine::GameObject* hud = w.CreateObject("HUD");
        hud->SetActive(false);
        engine::GameObject* toast = Child(*hud, "Message");
        toast->AddComponent<engine::CanvasGroup>();
        toastLabel = Child(*toast, "Text")->AddComponent<engine::Label>();
        engine::GameObject* drawerPanel = Child(*hud, "CashRegister");
        drawerPanel->SetActive(false);
        drawer = drawerPanel->AddComponent<CashRegister>();
        engine::GameObject* terminalPanel = Child(*hud, "PaymentTerminal");
        terminalPanel->SetActive(false);
        terminal = terminalPanel->AddComponent<PaymentTerminal>();
        terminalDisplay = Child(*terminalPanel, "Display")->AddComponent<engine::Label>();
        terminal->displayText = terminalDisplay;
        ui = hud->AddComponent<UIManager>();
        // Message gets neither the canvas group nor the label through a field here, so both are
        // put on the toast before it is added.
        ui->message = toast->AddComponent<Message>();
        ui->cashRegister = drawer;
        ui->paymentTerminal = terminal;
        hud->SetActive(true);
    }

    // The points are offsets from the till, which stands at (4, 0, 0). The checkout point (0, 0,
    // 1) therefore lies at (4, 0, 1) in the world, exactly where Build puts the customer.
    void BuildCounter() {
        engine::World& w = h.world;
        engine::GameObject* till = w.CreateObject("Counter");
        till->SetActive(false);
        till->transform().SetPosition({4, 0, 0});
        counter = till->AddComponent<CheckoutCounter>();
        counter->checkoutPoint = {0, 0, 1};
        counter->liningDirection = {0, 0, 1};
        counter->packingPoint = {0.5f, 1, 0};
        counter->moneyPoint = {0, 1, 0.5f};
        counter->placementBounds.center = {0, 1, 0};
        // Extents are half sizes, so items get an area 0.8 wide and 0.6 deep, flat at height 1.
        counter->placementBounds.extents = {0.4f, 0, 0.3f};
        engine::GameObject* figure = Child(*till, "Cashier");
        figure->transform().SetLocalPosition({0, 0, -1});
        cashier = figure->AddComponent<Cashier>();
        counter->cashier = cashier;
        monitor = Child(*till, "Monitor")->AddComponent<engine::TextLabel3D>();
        counter->monitorText = monitor;
        engine::GameObject* camera = Child(*till, "CashierCamera");
        camera->SetActive(false);
        view = camera->AddComponent<engine::VirtualCamera>();
        counter->cashierCamera = view;
        leaveButton = w.CreateObject("ReturnButton");
        leaveButton->SetActive(false);
        counter->ReturnButton = leaveButton;
        till->SetActive(true);
    }

    // The camera at (0, 1, -5) looks along +z, and the box at (0, 1, 0) is straight ahead at the
    // same height, so a ray through the middle of the screen hits it. Moving either one breaks the
    // click in ScanAll. Objects take a layer index while the config holds masks: 1 << 10 is 1024.
    void BuildPaymentView() {
        engine::World& w = h.world;
        engine::GameObject* eye = w.CreateObject("Main Camera");
        eye->SetTag("MainCamera");
        eye->transform().SetPosition({0, 1, -5});
        eye->AddComponent<engine::Camera>();
        engine::GameObject* payment = w.CreateObject("Payment");
        payment->SetLayer(10); // the payment mask 1024
        payment->transform().SetPosition({0, 1, 0});
        payment->AddComponent<engine::BoxCollider>();
    }

    // The data, audio, time and HUD objects come first, so they exist when the counter and the
    // store wake. The store is activated only after its counter is set.
    void Build() {
        engine::World& w = h.world;
        data = w.CreateObject("Data")->AddComponent<DataManager>();
        BuildAudio();
        w.CreateObject("Time")->AddComponent<TimeManager>();
        BuildHud();
        engine::GameObject* manager = w.CreateObject("Store");
        manager->SetActive(false);
        store = manager->AddComponent<StoreManager>();
        BuildCounter();
        store->checkoutCounter = counter;
        manager->SetActive(true);
        customer = w.CreateObject("Customer")->AddComponent<Customer>();
        // Disabled before the constructor steps the first frame, so no update of its own can move
        // it from its place.
        customer->SetEnabled(false);
        customer->transform().SetPosition({4, 0, 1});
        BuildPaymentView();
    }

    // Declared ahead of root_, which is built from it, and of the database, so the folder is still
    // there when the database is destroyed.
    const testsupport::TempDir folder_;
    const std::filesystem::path root_ = folder_.Path();
    std::unique_ptr<engine::AssetDatabase> assets_;
    std::unique_ptr<engine::ScopedAssetDatabase> assetScope_;
    std::vector<std::unique_ptr<Product>> products_;
};

} // namespace checkouttest
