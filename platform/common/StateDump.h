#pragma once
// The automation state dump: one JSON object with the fields of the automation
// contract, in a fixed order, printed the same way on every run.
//
// The game adds the sections only it knows (`metrics`, `globals`, `host`) by
// registering providers, e.g. at start-up:
//     zv::DumpSections::add("globals", [] { return zv::Value(allGlobalsAsValueMap()); });
// A provider runs each time a dump is made. Sections not registered are
// written empty ({} for metrics and globals, [] for host); a section of another
// name is written after the contract's fields, in name order.

#include <functional>
#include <map>
#include <string>

#include "engine/base/Value.h"

namespace zv {

class JsonWriter;

class DumpSections {
public:
    using Provider = std::function<Value()>;

    // Registers (or replaces) the provider of a section.
    static void add(const std::string& name, Provider provider) { registry()[name] = std::move(provider); }
    static void remove(const std::string& name) { registry().erase(name); }
    static void clear() { registry().clear(); }
    static bool has(const std::string& name) { return registry().count(name) != 0; }
    static const std::map<std::string, Provider>& all() { return registry(); }

private:
    static std::map<std::string, Provider>& registry() {
        static std::map<std::string, Provider> providers;
        return providers;
    }
};

// The dump at host time `time` (seconds).
std::string buildStateDump(double time);

// A Value as JSON: maps with sorted keys, numbers as JsonWriter prints them.
void writeValueJson(JsonWriter& out, const Value& value);

}  // namespace zv
