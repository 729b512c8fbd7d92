/*
 * Gathers the state of the running game into one JSON text. buildStateDump reads the engine's
 * services directly and asks registered providers for the sections only the game can fill, with
 * writeValueJson turning nested values into JSON. Each key must be followed by exactly one value,
 * so the fixed sections have something written even when there is no scene or provider. The order
 * of the statements is the order of the fields.
 */
#include "platform/common/StateDump.h"

#include "engine/scene/Scene.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Store.h"
#include "engine/services/System.h"
#include "platform/common/JsonWriter.h"
#include "platform/common/NodeDump.h"

namespace zv {

// Recurses into vectors and maps and writes one value for each type listed, so a caller may use it
// right after key().
void writeValueJson(JsonWriter& out, const Value& value) {
    switch (value.getType()) {
        case Value::Type::Null: out.null(); break;
        case Value::Type::Bool: out.value(value.asBool()); break;
        case Value::Type::Integer: out.value(value.asInt64()); break;
        case Value::Type::Float:
        case Value::Type::Double: out.value(value.asDouble()); break;
        case Value::Type::String: out.value(value.asString()); break;
        case Value::Type::Vector:
            out.beginArray();
            for (const Value& item : value.asValueVector()) writeValueJson(out, item);
            out.endArray();
            break;
        case Value::Type::Map:
            out.beginObject();
            for (const auto& [key, item] : value.asValueMap()) {
                out.key(key);
                writeValueJson(out, item);
            }
            out.endObject();
            break;
    }
}

namespace {

// A registered section, or `empty` written as it stands.
void writeSection(JsonWriter& out, const char* name, const char* empty) {
    out.key(name);
    const auto& sections = DumpSections::all();
    auto it = sections.find(name);
    // A section can be registered with an empty function; calling that would throw, so it counts
    // as not registered.
    if (it != sections.end() && it->second) {
        writeValueJson(out, it->second());
    } else {
        out.raw(empty);
    }
}

}  // namespace

std::string buildStateDump(double time) {
    JsonWriter out;
    out.beginObject();
    out.key("time").value(time);

    Scene* scene = sceneForDump();
    out.key("scene").value(sceneLayerName(scene));

    writeSection(out, "metrics", "{}");
    writeSection(out, "globals", "{}");

    out.key("store");
    writeValueJson(out, Value(Store::getInstance()->allEntries()));

    AudioEngine* audio = AudioEngine::getInstance();
    out.key("volumes").beginObject();
    out.key("music").value(audio->getBackgroundMusicVolume());
    out.key("effects").value(audio->getEffectsVolume());
    out.endObject();
    out.key("music").beginObject();
    out.key("file").value(audio->getMusic().file);
    out.key("playing").value(audio->getMusic().playing);
    out.endObject();
    out.key("sounds").beginArray();
    for (const auto& effect : audio->getPlayedEffects()) {
        out.beginObject().key("t").value(effect.t).key("file").value(effect.file).endObject();
    }
    out.endArray();

    writeSection(out, "host", "[]");

    out.key("messages").beginArray();
    for (const auto& message : System::getMessages()) {
        out.beginObject()
            .key("t").value(message.t)
            .key("title").value(message.title)
            .key("text").value(message.text)
            .endObject();
    }
    out.endArray();

    out.key("files").beginArray();
    for (const auto& file : FileUtils::getInstance()->getWrittenFiles()) {
        out.beginObject().key("t").value(file.t).key("name").value(file.name).endObject();
    }
    out.endArray();

    // The three lists above keep a window of the most recent records.
    out.key("dropped").beginObject();
    // A count above 0 means the matching list is not the whole history: with sounds at 3, three
    // earlier effects are no longer listed.
    out.key("window").value(static_cast<int64_t>(RecordWindow<int>::kSize));
    out.key("sounds").value(static_cast<int64_t>(audio->droppedPlayedEffects()));
    out.key("messages").value(static_cast<int64_t>(System::droppedMessages()));
    out.key("files").value(static_cast<int64_t>(FileUtils::getInstance()->droppedWrittenFiles()));
    out.endObject();

    out.key("missing").beginArray();
    // Every asset asked for and not found: pictures, sounds and particle files.
    for (const std::string& name : FileUtils::getInstance()->getMissingAssets())
        out.value(FileUtils::getInstance()->sharedPath(name));
    out.endArray();

    out.key("nodes");
    // The key is already written, so a missing scene needs an explicit null to keep the JSON
    // valid.
    if (scene) {
        writeNodeJson(out, *scene);
    } else {
        out.null();
    }

    // Sections the contract does not name, in name order.
    for (const auto& [name, provider] : DumpSections::all()) {
        if (name == "metrics" || name == "globals" || name == "host") continue;
        // A provider registered under a built-in field name, such as "store", is ignored. A field
        // added above has to be added here as well, or a provider of that name would write the key
        // twice.
        static const char* kFixed[] = {"time", "scene", "store", "volumes", "music", "sounds",
                                       "messages", "files", "dropped", "missing", "nodes"};
        bool clash = false;
        for (const char* fixed : kFixed) clash = clash || name == fixed;
        if (clash || !provider) continue;
        out.key(name);
        // all() is the live registry, so a provider must not remove its own section while it runs:
        // that would invalidate the entry this loop stands on.
        writeValueJson(out, provider());
    }

    out.endObject();
    return out.take();
}

}  // namespace zv
