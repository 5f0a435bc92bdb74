/*
 * Ties each input widget class to the string name under which the component registry knows it.
 */
#include "engine/input/InputComponents.h"

#include "engine/core/ComponentType.h"
#include "engine/input/InputButton.h"
#include "engine/input/TouchLookArea.h"

namespace engine {

void RegisterInputComponents() {
    ComponentRegistry::Register<TouchLookArea>("TouchLookArea");
    ComponentRegistry::Register<InputButton>("InputButton");
}

} // namespace engine
