#pragma once

namespace engine {

class AudioVoices;

// Where the voices sound. The application picks one; engine code never does.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // True when a device plays the voices (they then move on in the device's own time).
    virtual bool HasDevice() const = 0;
    // Called once per frame with the frame's real (unscaled) seconds.
    virtual void Update(AudioVoices& voices, double unscaledSeconds) = 0;
};

// No device: every voice is virtual and moves on by the frame's real time, so "is playing" holds
// for exactly as long as the sound would have been heard.
class NullAudioBackend : public AudioBackend {
public:
    bool HasDevice() const override { return false; }
    void Update(AudioVoices& voices, double unscaledSeconds) override;
};

} // namespace engine
