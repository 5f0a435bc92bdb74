#include "game/GameTypes.h"

#include "engine/assets/DataAsset.h"
#include "engine/core/ComponentType.h"
#include "game/AudioManager.h"
#include "game/Customer/Dialogue.h"
#include "game/Data/DataManager.h"
#include "game/Debug_Activator.h"
#include "game/Furnitures/ShelvingUnit.h"
#include "game/GameConfig.h"
#include "game/LightEmitter.h"
#include "game/ProductContainer/Box.h"
#include "game/ProductContainer/Shelf.h"
#include "game/Products/License.h"
#include "game/Products/Product.h"
#include "game/TimeSystem/TimeManager.h"
#include "game/UI/InteractMessage.h"
#include "game/UI/Message.h"
#include "game/UI/ScreenFader.h"
#include "game/UI/UIManager.h"

namespace Veltrane::Marlowick {

void RegisterGameTypes() {
    using engine::AssetTypeRegistry;
    using engine::ComponentRegistry;
    AssetTypeRegistry::Register<GameConfig>("GameConfig");
    AssetTypeRegistry::Register<Dialogue>("Dialogue");
    AssetTypeRegistry::Register<Product>("Product");
    AssetTypeRegistry::Register<License>("License");

    ComponentRegistry::Register<DataManager>("DataManager");
    ComponentRegistry::Register<AudioManager>("AudioManager");
    ComponentRegistry::Register<Furniture>("Furniture");
    ComponentRegistry::Register<ShelvingUnit>("ShelvingUnit");
    ComponentRegistry::Register<Shelf>("Shelf");
    ComponentRegistry::Register<Box>("Box");
    ComponentRegistry::Register<TimeManager>("TimeManager");
    ComponentRegistry::Register<LightEmitter>("LightEmitter");
    ComponentRegistry::Register<ScreenFader>("ScreenFader");
    ComponentRegistry::Register<Debug_Activator>("Debug_Activator");
    ComponentRegistry::Register<Message>("Message");
    ComponentRegistry::Register<InteractMessage>("InteractMessage");
    ComponentRegistry::Register<UIManager>("UIManager");
}

} // namespace Veltrane::Marlowick
