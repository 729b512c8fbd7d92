/*
 * Simulates a particle effect on the CPU and hands it to the renderer as one batch of textured
 * quads. A definition, read by loadDefinition() or passed in ready-made, goes through
 * initWithDefinition(), which bounds its values, seeds the generator, picks a texture and resets
 * the run. From then on update() emits through emitOne(), moves and ages the particles and erases
 * the dead, while draw() turns the survivors into vertices without changing them. active_ gates
 * emission alone, so particles already alive keep moving after a stop.
 */
#include "engine/scene/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/services/FileUtils.h"
#include "engine/services/TextureCache.h"

namespace zv {

ParticleSystem* ParticleSystem::create(const std::string& plistName) {
    return createAutoreleasedWith<ParticleSystem>([&](ParticleSystem& o) { return o.initWithFile(plistName); });
}

ParticleSystem* ParticleSystem::createWithDefinition(const ParticleDefinition& definition) {
    return createAutoreleasedWith<ParticleSystem>([&](ParticleSystem& o) { return o.initWithDefinition(definition); });
}

// A failed load still returns true. With maxParticles at 0, resetSystem() works out active_ as
// false, so a later restart emits nothing either.
bool ParticleSystem::initWithFile(const std::string& plistName) {
    ParticleDefinition def;
    const bool loaded = loadDefinition(plistName, def);
    if (!loaded) {
        // Nothing to show, but the game's node tree stays as it expects.
        def.maxParticles = 0;
    }
    if (!initWithDefinition(def)) return false;
    fileName_ = plistName;
    if (!loaded) active_ = false;
    return true;
}

bool ParticleSystem::initWithDefinition(const ParticleDefinition& definition) {
    if (!Node::init()) return false;
    def_ = definition;
    def_.maxParticles = std::clamp(def_.maxParticles, 0, 10000);
    // Zero life with zero variance would make emitOne() drop each particle, so life becomes one
    // second.
    if (def_.life <= 0.f && def_.lifeVariance <= 0.f) def_.life = 1.f;
    // Written as a negation so that NaN takes this branch along with the -1 default. 100 particles
    // with a life of 2 seconds give 50 a second. Life is tested because it may still be zero here
    // when it has a variance.
    if (!(def_.emissionRate >= 0.f)) {
        def_.emissionRate = def_.life > 0.f ? float(def_.maxParticles) / def_.life : 0.f;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // Own generator, seeded from the game's: repeatable for a seed, and a busy
    // effect does not change the numbers the game draws later.
    random_.seed(Random::global().next());
    if (def_.textureFileName.empty()) {
        texture_ = TextureCache::getInstance().getSoftDot();
    } else {
        bool found = false;
        Texture2D* t = TextureCache::getInstance().addImage(def_.textureFileName, &found);
        texture_ = found ? t : TextureCache::getInstance().getSoftDot();
    }
    // Room for the cap is taken once; update() checks the size before each emitOne(), so push_back
    // stays within it.
    particles_.reserve(size_t(def_.maxParticles));
    resetSystem();
    scheduleUpdate();
    return true;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::onExit() { Node::onExit(); }

void ParticleSystem::resetSystem() {
    // The generator is not reseeded here, so a restarted effect goes on with new numbers.
    active_ = def_.maxParticles > 0;
    elapsed_ = 0.f;
    emitCounter_ = 0.f;
    particles_.clear();
}

void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = def_.duration;
    emitCounter_ = 0.f;
}

// Builds one particle, spreading the definition's values by their variances. Rates of change are
// worked out once as (end - start) / life, so update() just multiplies by dt. Adding, dropping or
// reordering a random draw shifts the numbers that follow it and changes how an effect looks for a
// given seed.
void ParticleSystem::emitOne() {
    // Maps nextFloat() through 2x - 1: 0.75 becomes 0.5, so a life of 2 with variance 1 gives 2.5.
    auto rnd = [this]() { return random_.nextFloat() * 2.f - 1.f; };
    Particle p;
    p.timeToLive = std::max(0.f, def_.life + def_.lifeVariance * rnd());
    // The divisions by life below need it positive. The caller still subtracts its interval, so
    // this emission slot is used up.
    if (p.timeToLive <= 0.f) return;
    p.pos = Vec2(def_.positionVariance.x * rnd(), def_.positionVariance.y * rnd());
    // World position of the node's origin at this moment. draw() uses it in place of the node's
    // current translation, which leaves the particle behind when the emitter moves.
    if (positionType_ == PositionType::FREE) p.origin = getNodeToWorldTransform().apply(Vec2());
    auto colour = [&](const Color4F& c, const Color4F& v) {
        return Color4F{std::clamp(c.r + v.r * rnd(), 0.f, 1.f), std::clamp(c.g + v.g * rnd(), 0.f, 1.f),
                       std::clamp(c.b + v.b * rnd(), 0.f, 1.f), std::clamp(c.a + v.a * rnd(), 0.f, 1.f)};
    };
    const Color4F start = colour(def_.startColor, def_.startColorVariance);
    const Color4F end = colour(def_.endColor, def_.endColorVariance);
    const float life = p.timeToLive;
    p.color = start;
    p.deltaColor = Color4F{(end.r - start.r) / life, (end.g - start.g) / life,
                           (end.b - start.b) / life, (end.a - start.a) / life};
    const float startSize = std::max(0.f, def_.startSize + def_.startSizeVariance * rnd());
    p.size = startSize;
    // Exactly -1 means the size stays as it started, and endSizeVariance is then ignored.
    // Otherwise a start of 16, an end of 4 and a life of 2 give -6 a second.
    if (def_.endSize == -1.f) {
        p.deltaSize = 0.f;
    } else {
        const float endSize = std::max(0.f, def_.endSize + def_.endSizeVariance * rnd());
        p.deltaSize = (endSize - startSize) / life;
    }
    const float startSpin = def_.startSpin + def_.startSpinVariance * rnd();
    const float endSpin = def_.endSpin + def_.endSpinVariance * rnd();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) / life;
    // Degrees counter-clockwise from the x axis: 90 with a speed of 100 gives about (0, 100),
    // straight up.
    const float a = (def_.angle + def_.angleVariance * rnd()) * std::numbers::pi_v<float> / 180.f;
    const float speed = def_.speed + def_.speedVariance * rnd();
    p.dir = Vec2(std::cos(a), std::sin(a)) * speed;
    p.radialAccel = def_.radialAccel + def_.radialAccelVariance * rnd();
    p.tangentialAccel = def_.tangentialAccel + def_.tangentialAccelVariance * rnd();
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    // The negated test turns away NaN as well as zero and negative steps.
    if (!(dt > 0.f)) return;
    if (active_ && def_.emissionRate > 0.f) {
        const float interval = 1.f / def_.emissionRate;
        // Time is banked just while there is room, so a full system gathers no backlog to release
        // when particles die.
        if (particles_.size() < size_t(def_.maxParticles)) emitCounter_ += dt;
        // At a rate of 10 the interval is 0.1, so a counter of 0.25 emits two and carries 0.05
        // into the next step.
        while (particles_.size() < size_t(def_.maxParticles) && emitCounter_ > interval) {
            emitOne();
            emitCounter_ -= interval;
        }
        // Never let a long stall build up a burst.
        emitCounter_ = std::min(emitCounter_, 1.f);
        elapsed_ += dt;
        // A negative duration runs until stopSystem() is called. A duration of 0 stops in the
        // first step, after that step has emitted.
        if (def_.duration >= 0.f && elapsed_ > def_.duration) stopSystem();
    }
    for (Particle& p : particles_) {
        p.timeToLive -= dt;
        if (p.timeToLive <= 0.f) continue;
        Vec2 radial;
        const float len = p.pos.length();
        // A particle right at its emission origin has no outward direction. Leaving radial at zero
        // avoids a division by zero, and gravity alone acts.
        if (len > 1e-6f) radial = p.pos / len;
        const Vec2 tangential = Vec2(-radial.y, radial.x) * p.tangentialAccel;
        const Vec2 accel = radial * p.radialAccel + tangential + def_.gravity;
        // Velocity changes before position, so acceleration already counts in this step's move.
        // From rest with a gravity y of -100 and dt 0.1, dir.y becomes -10 and pos.y drops by 1.
        p.dir += accel * dt;
        p.pos += p.dir * dt;
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
    }
    // Erasing waits until the loop is done, as doing it inside would invalidate the loop's
    // iterators. Survivors keep their order, and with it the order in which quads are drawn.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.timeToLive <= 0.f; }),
                     particles_.end());
    // Kept last: leaving the parent may release the final reference to this node, so no member may
    // be touched afterwards.
    if (!active_ && particles_.empty() && autoRemove_ && getParent()) removeFromParent();
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& m, uint8_t opacity) {
    if (particles_.empty() || !texture_ || opacity == 0) return;
    // Square root of the area scale, one factor for both axes: scales of 4 and 1 give a factor of
    // 2. Quads stay square under uneven scaling, and fabs covers mirrored nodes.
    const float worldScale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
    const float op = opacity / 255.f;
    const Texture2D& t = *texture_;
    vertices_.resize(particles_.size() * 4);
    size_t q = 0;
    for (const Particle& p : particles_) {
        Vec2 c;
        if (positionType_ == PositionType::FREE) {
            // Applies the node's scale and rotation without its translation, so turning the node
            // still swings particles already emitted.
            c = p.origin + Vec2(m.a * p.pos.x + m.c * p.pos.y, m.b * p.pos.x + m.d * p.pos.y);
        } else {
            c = m.apply(p.pos);
        }
        const float h = p.size * 0.5f * worldScale;
        const float r = p.rotation * std::numbers::pi_v<float> / 180.f;
        const float cs = std::cos(r), sn = std::sin(r);
        const float a = std::clamp(p.color.a, 0.f, 1.f) * op;
        // Channels are multiplied by alpha, giving premultiplied colours. White at alpha 0.5 and
        // full opacity comes out as 128 in the four channels.
        const Color4B col{uint8_t(std::lround(std::clamp(p.color.r, 0.f, 1.f) * a * 255.f)),
                          uint8_t(std::lround(std::clamp(p.color.g, 0.f, 1.f) * a * 255.f)),
                          uint8_t(std::lround(std::clamp(p.color.b, 0.f, 1.f) * a * 255.f)),
                          uint8_t(std::lround(a * 255.f))};
        // Corners run bottom left, bottom right, top left, top right; the u and v tables must keep
        // the same order.
        const float cx[4] = {-h, h, -h, h};
        const float cy[4] = {-h, -h, h, h};
        const float us[4] = {t.u0(), t.u1(), t.u0(), t.u1()};
        const float vs[4] = {t.v1(), t.v1(), t.v0(), t.v0()};
        for (int i = 0; i < 4; ++i) {
            Vertex2D& v = vertices_[q * 4 + size_t(i)];
            // Clockwise spin in a y-up space.
            v.x = c.x + cx[i] * cs + cy[i] * sn;
            v.y = c.y - cx[i] * sn + cy[i] * cs;
            v.u = us[i];
            v.v = t.isFlippedY() ? (vs[i] == t.v0() ? t.v1() : t.v0()) : vs[i];
            v.color = col;
        }
        ++q;
    }
    renderer.drawQuads(texture_.get(), vertices_.data(), q,
                       def_.blendAdditive ? BlendMode::Additive : BlendMode::Normal, globalZ_);
}

}  // namespace zv

namespace zv {

namespace {
// A missing key, a value of another type or one that is not finite gives the fallback, which keeps
// NaN and infinity out of the simulation.
float num(const ValueMap& m, const char* key, float fallback) {
    auto it = m.find(key);
    if (it == m.end()) return fallback;
    switch (it->second.getType()) {
        case Value::Type::Integer:
        case Value::Type::Float:
        case Value::Type::Double:
        case Value::Type::String:
        case Value::Type::Bool: {
            const float v = it->second.asFloat();
            return std::isfinite(v) ? v : fallback;
        }
        default:
            return fallback;
    }
}

// Fewer than four components give the whole fallback, while one that is not finite becomes 0 by
// itself. Range is left to emitOne(), which clamps.
Color4F colour(const ValueMap& m, const char* key, const Color4F& fallback) {
    auto it = m.find(key);
    if (it == m.end() || it->second.getType() != Value::Type::Vector) return fallback;
    const ValueVector& v = it->second.asValueVector();
    if (v.size() < 4) return fallback;
    float c[4];
    for (int i = 0; i < 4; ++i) {
        c[i] = v[size_t(i)].asFloat();
        if (!std::isfinite(c[i])) c[i] = 0.f;
    }
    return Color4F{c[0], c[1], c[2], c[3]};
}
}  // namespace

bool ParticleSystem::loadDefinition(const std::string& plistName, ParticleDefinition& d) {
    d = ParticleDefinition();
    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(plistName);
    if (path.empty()) {
        // A name already noted as missing in the cache is not logged again.
        if (!TextureCache::getInstance().isMissing(plistName))
            ZV_LOG_WARN("ParticleSystem: definition \"%s\" not found", plistName.c_str());
        TextureCache::getInstance().noteMissing(plistName);
        return false;
    }
    const ValueMap m = files->getValueMapFromFile(path);
    if (m.empty()) {
        ZV_LOG_WARN("ParticleSystem: definition \"%s\" is empty or malformed", plistName.c_str());
        return false;
    }
    auto it = m.find("textureFileName");
    if (it != m.end() && it->second.getType() == Value::Type::String) d.textureFileName = it->second.asString();
    // Clamped while still a float, because converting an out-of-range float to int is undefined.
    // The fraction is cut off: 12.7 gives 12.
    d.maxParticles = int(std::clamp(num(m, "maxParticles", 100.f), 0.f, 10000.f));
    d.duration = num(m, "duration", -1.f);
    d.life = num(m, "life", 1.f);
    d.lifeVariance = num(m, "lifeVariance", 0.f);
    d.emissionRate = num(m, "emissionRate", -1.f);
    d.speed = num(m, "speed", 100.f);
    d.speedVariance = num(m, "speedVariance", 0.f);
    d.angle = num(m, "angle", 90.f);
    d.angleVariance = num(m, "angleVariance", 0.f);
    d.gravity = Vec2(num(m, "gravityX", 0.f), num(m, "gravityY", 0.f));
    d.radialAccel = num(m, "radialAccel", 0.f);
    d.radialAccelVariance = num(m, "radialAccelVariance", 0.f);
    d.tangentialAccel = num(m, "tangentialAccel", 0.f);
    d.tangentialAccelVariance = num(m, "tangentialAccelVariance", 0.f);
    d.positionVariance = Vec2(num(m, "positionVarianceX", 0.f), num(m, "positionVarianceY", 0.f));
    d.startSize = num(m, "startSize", 16.f);
    d.startSizeVariance = num(m, "startSizeVariance", 0.f);
    d.endSize = num(m, "endSize", -1.f);
    d.endSizeVariance = num(m, "endSizeVariance", 0.f);
    d.startSpin = num(m, "startSpin", 0.f);
    d.startSpinVariance = num(m, "startSpinVariance", 0.f);
    d.endSpin = num(m, "endSpin", 0.f);
    d.endSpinVariance = num(m, "endSpinVariance", 0.f);
    d.startColor = colour(m, "startColor", d.startColor);
    d.startColorVariance = colour(m, "startColorVariance", d.startColorVariance);
    d.endColor = colour(m, "endColor", d.endColor);
    d.endColorVariance = colour(m, "endColorVariance", d.endColorVariance);
    it = m.find("blendAdditive");
    if (it != m.end()) d.blendAdditive = it->second.asBool();
    return true;
}

}  // namespace zv
