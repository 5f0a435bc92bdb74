// game/MainMenu.h
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace Veltrane::Marlowick {

// The main menu: its music (which plays on into the store until the store asks for its own),
// the banner at the top left, and play and quit.
class MainMenu final : public engine::Behaviour {
public:
    static constexpr int StoreScene = 2;

    // The click, then the store's load with its continue step.
    void StartGame();
    void StartGameAsync();
    void QuitGame();

    void Reflect(engine::FieldVisitor& v) override;

    engine::Handle<engine::AudioClip> backgroundMusic;

protected:
    engine::Routine Start() override;
};

} // namespace Veltrane::Marlowick
