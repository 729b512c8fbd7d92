#include "engine/services/Store.h"

#include <sqlite3.h>

namespace zv {

// First version: keeps values in memory only; the SQLite file follows.
namespace {
std::unique_ptr<Store>& sharedStore() {
    static std::unique_ptr<Store> store;
    return store;
}
}  // namespace

Store* Store::getInstance() {
    auto& s = sharedStore();
    if (!s) s = std::make_unique<Store>();
    return s.get();
}
void Store::destroyInstance() { sharedStore().reset(); }

Store::Store() = default;
Store::~Store() { close(); }

bool Store::open(const std::string& path) {
    path_ = path;
    inMemory_ = false;
    return true;
}
void Store::openInMemory() { inMemory_ = true; }
void Store::close() {}
bool Store::isOpen() const { return true; }
bool Store::isInMemory() const { return inMemory_; }

Value Store::getValueForKey(const std::string& key) {
    auto it = pending_.find(key);
    if (it == pending_.end() || it->second.erased) return Value::Null;
    return it->second.value;
}
bool Store::getBoolForKey(const std::string& key, bool d) {
    Value v = getValueForKey(key);
    return v.isNull() ? d : v.asBool();
}
int Store::getIntegerForKey(const std::string& key, int d) {
    Value v = getValueForKey(key);
    return v.isNull() ? d : v.asInt();
}
int64_t Store::getInteger64ForKey(const std::string& key, int64_t d) {
    Value v = getValueForKey(key);
    return v.isNull() ? d : v.asInt64();
}
float Store::getFloatForKey(const std::string& key, float d) {
    Value v = getValueForKey(key);
    return v.isNull() ? d : v.asFloat();
}
double Store::getDoubleForKey(const std::string& key, double d) {
    Value v = getValueForKey(key);
    return v.isNull() ? d : v.asDouble();
}
std::string Store::getStringForKey(const std::string& key, const std::string& d) {
    Value v = getValueForKey(key);
    return v.isNull() ? d : v.asString();
}

void Store::put(const std::string& key, Value value) { pending_[key] = Pending{false, std::move(value)}; }
void Store::setBoolForKey(const std::string& key, bool v) { put(key, Value(v)); }
void Store::setIntegerForKey(const std::string& key, int v) { put(key, Value(v)); }
void Store::setInteger64ForKey(const std::string& key, int64_t v) { put(key, Value(v)); }
void Store::setFloatForKey(const std::string& key, float v) { put(key, Value(v)); }
void Store::setDoubleForKey(const std::string& key, double v) { put(key, Value(v)); }
void Store::setStringForKey(const std::string& key, const std::string& v) { put(key, Value(v)); }
bool Store::setValueForKey(const std::string& key, const Value& v) {
    put(key, v);
    return true;
}
bool Store::hasKey(const std::string& key) { return !getValueForKey(key).isNull(); }
void Store::deleteKey(const std::string& key) { pending_[key] = Pending{true, {}}; }
bool Store::flush() { return true; }
ValueMap Store::allEntries() {
    ValueMap out;
    for (auto& [k, p] : pending_)
        if (!p.erased) out[k] = p.value;
    return out;
}

}  // namespace zv
