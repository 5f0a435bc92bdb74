/*
 * Has the PC, if there is one, refresh its delivery rows on enable.
 */
#include "game/UI/PC/DeliveryList.h"

#include "game/Store/PC.h"

namespace Veltrane::Marlowick {

void DeliveryList::OnEnable() {
    if (PC* computer = PC::TryInstance()) computer->RefreshDeliveryRows();
}

} // namespace Veltrane::Marlowick
