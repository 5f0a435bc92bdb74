// engine/audio/AudioClip.h
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/DataAsset.h"
#include "engine/audio/WavInfo.h"

namespace engine {

// A sound: a WAV file and what its header says. A clip asset is a small JSON file that
// names the WAV, e.g. Resources/Audio/Bell.json:
//
//   {"type": "AudioClip", "file": "Sounds/bell.wav"}
//
// A relative `file` is looked up under the asset root first, then under the generated
// assets folder (GeneratedAssetsRoot(), where the build writes the synthesised sounds);
// an absolute one is taken as it is. The clip's name is its asset's (file) name. The
// samples themselves are read by the audio device when it first plays the clip.
class AudioClip final : public DataAsset {
public:
    static constexpr const char* TypeName = "AudioClip";

    std::string file;

    void Reflect(FieldVisitor& v) override;
    void OnLoaded() override; // a missing or malformed WAV is a LoadError

    // A clip straight from a WAV file, without an asset file; null (and the reason in
    // `error`) when the file cannot be read. Named after the file's stem.
    static std::unique_ptr<AudioClip> FromFile(const std::filesystem::path& wav,
                                               std::string& error);

    float length() const { return float(info_.Length()); }  // seconds
    std::int64_t samples() const { return info_.Frames(); } // per channel
    int frequency() const { return info_.sampleRate; }
    int channels() const { return info_.channels; }
    const WavInfo& info() const { return info_; }
    // The WAV the clip plays, resolved when it loaded.
    const std::filesystem::path& path() const { return path_; }

    // Where a relative `file` is found: the asset root's copy wins over the generated one.
    static std::filesystem::path Resolve(const std::string& file);

private:
    bool Open(const std::filesystem::path& wav, std::string& error);

    WavInfo info_;
    std::filesystem::path path_;
};

} // namespace engine
