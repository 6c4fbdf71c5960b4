#include "document/effect_store.h"

#include <cctype>
#include <cmath>

namespace {

bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

const NamedValue* FindNamedValue(std::string_view key) {
    for (const NamedValue& v : NamedValues())
        if (SameText(v.key, key)) return &v;
    return nullptr;
}

std::optional<int> EffectValsIndex(std::string_view key) {
    constexpr std::string_view prefix = "EffectVals";
    if (key.size() <= prefix.size() || !SameText(key.substr(0, prefix.size()), prefix)) return std::nullopt;
    int n = 0;
    for (char c : key.substr(prefix.size())) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
        if (n >= kEffectCount) return std::nullopt;
    }
    return n;
}

void EffectStore::SetDefaults() {
    EffectVals = kEffectValDefaults;
    for (const NamedValue& v : NamedValues()) Set(v, v.builtIn);
}

long double EffectStore::Get(const NamedValue& v) const {
    return std::visit([this](auto m) -> long double { return static_cast<long double>(this->*m); },
                      v.member);
}

void EffectStore::Set(const NamedValue& v, long double value) {
    std::visit(
        [this, value](auto m) {
            using T = std::remove_reference_t<decltype(this->*m)>;
            if constexpr (std::is_same_v<T, bool>) {
                this->*m = value != 0;
            } else if constexpr (std::is_floating_point_v<T>) {
                this->*m = static_cast<T>(value);
            } else {
                this->*m = static_cast<T>(static_cast<std::int64_t>(value));
            }
        },
        v.member);
}
