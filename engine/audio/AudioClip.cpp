/*
 * Turns a clip asset's file name, or a WAV path given from code, into a stored path plus header
 * info. Both entry points end in Open: the asset route resolves the name first and throws on
 * failure, while the direct route uses the path as given and returns null with the reason.
 */
#include "engine/audio/AudioClip.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/GeneratedAssets.h"

namespace engine {

void AudioClip::Reflect(FieldVisitor& v) {
    v("file", file);
}

void AudioClip::OnLoaded() {
    if (file.empty()) throw LoadError("an audio clip needs its \"file\"");
    std::string error;
    if (!Open(Resolve(file), error)) throw LoadError(error);
}

std::unique_ptr<AudioClip> AudioClip::FromFile(const std::filesystem::path& wav,
                                               std::string& error) {
    auto clip = std::make_unique<AudioClip>();
    clip->file = wav.string();
    clip->SetName(wav.stem().string());
    if (!clip->Open(wav, error)) return nullptr;
    return clip;
}

std::filesystem::path AudioClip::Resolve(const std::string& file) {
    const std::filesystem::path relative(file);
    if (relative.is_absolute()) return relative;
    if (AssetDatabase::HasCurrent()) {
        std::filesystem::path inAssets = AssetDatabase::Current().root() / relative;
        // The error_code overload keeps a failed lookup from throwing; the search just moves on to
        // the generated folder.
        std::error_code ec;
        if (std::filesystem::exists(inAssets, ec)) return inAssets;
    }
    return GeneratedAssetsRoot() / relative;
}

bool AudioClip::Open(const std::filesystem::path& wav, std::string& error) {
    if (!ReadWavInfo(wav, info_, error)) return false;
    path_ = wav;
    return true;
}

} // namespace engine
