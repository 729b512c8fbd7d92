#pragma once
// A particle effect read from a property-list definition (docs/particle-format.md),
// simulated on the CPU with a generator seeded from the game's random numbers,
// drawn as one batch of textured quads.
//
// A system starts emitting when it enters the scene; the game stops the ones it
// wants quiet right after creating them (stopSystem) and restarts them later
// (resetSystem). With position type FREE (the default) particles stay where they
// were emitted when the emitter moves.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace zv {

struct ParticleDefinition {
    std::string textureFileName;
    int maxParticles = 100;
    float duration = -1.f;
    float emissionRate = -1.f;  // < 0: maxParticles / life
    float life = 1.f, lifeVariance = 0.f;
    float speed = 100.f, speedVariance = 0.f;
    float angle = 90.f, angleVariance = 0.f;
    Vec2 gravity;
    float radialAccel = 0.f, radialAccelVariance = 0.f;
    float tangentialAccel = 0.f, tangentialAccelVariance = 0.f;
    Vec2 positionVariance;
    float startSize = 16.f, startSizeVariance = 0.f;
    float endSize = -1.f, endSizeVariance = 0.f;
    float startSpin = 0.f, startSpinVariance = 0.f, endSpin = 0.f, endSpinVariance = 0.f;
    Color4F startColor{1, 1, 1, 1}, startColorVariance{0, 0, 0, 0};
    Color4F endColor{1, 1, 1, 0}, endColorVariance{0, 0, 0, 0};
    bool blendAdditive = false;
};

class ParticleSystem : public Node {
public:
    enum class PositionType { FREE, RELATIVE, GROUPED };

    // From a definition file; a missing or malformed file gives an empty,
    // inactive system (logged) rather than nullptr.
    static ParticleSystem* create(const std::string& plistName);
    static ParticleSystem* createWithDefinition(const ParticleDefinition& definition);
    bool initWithFile(const std::string& plistName);
    bool initWithDefinition(const ParticleDefinition& definition);

    // Reads a definition; false (defaults kept) when the file is missing or empty.
    static bool loadDefinition(const std::string& plistName, ParticleDefinition& out);

    // Restart: clears every particle and emits again from the start.
    void resetSystem();
    // Stops emitting; particles alive finish their lives.
    void stopSystem();
    bool isActive() const { return active_; }
    size_t getParticleCount() const { return particles_.size(); }

    void setPositionType(PositionType type) { positionType_ = type; }
    PositionType getPositionType() const { return positionType_; }
    const ParticleDefinition& getDefinition() const { return def_; }
    void setAutoRemoveOnFinish(bool remove) { autoRemove_ = remove; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t opacity) override;
    const char* getTypeName() const override { return "ParticleSystem"; }
    std::string getPictureName() const override { return fileName_; }

public:
    ParticleSystem() = default;

protected:
    void emitOne();

    struct Particle {
        Vec2 pos;        // relative to the emission origin, node units
        Vec2 origin;     // the emitter in world space at emission (FREE) or zero
        Vec2 dir;        // velocity
        float radialAccel = 0.f, tangentialAccel = 0.f;
        float size = 0.f, deltaSize = 0.f;
        float rotation = 0.f, deltaRotation = 0.f;
        Color4F color, deltaColor;
        float timeToLive = 0.f;
    };

    ParticleDefinition def_;
    std::string fileName_;
    RefPtr<Texture2D> texture_;
    std::vector<Particle> particles_;
    std::vector<Vertex2D> vertices_;
    Random random_;
    PositionType positionType_ = PositionType::FREE;
    float emitCounter_ = 0.f;
    float elapsed_ = 0.f;
    float rate_ = 0.f;
    bool active_ = true;
    bool autoRemove_ = false;
};

// The usual name for a quad-drawn particle system.
using ParticleSystemQuad = ParticleSystem;

}  // namespace zv
