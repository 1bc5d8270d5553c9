#pragma once
// Named operations: the public operations that authored data (buttons, animation events, feedback
// events, delayed calls) reaches by name. Each component class declares its own table once; a binding
// to a name that no component of the target has fails when the content is built.
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class Component;
class GameObject;

// The one optional argument an authored call may carry.
struct OperationArg {
    std::variant<std::monostate, int, float, bool, std::string> value;
    int AsInt() const;
    float AsFloat() const;
    bool AsBool() const;
    std::string AsString() const;
};

class OperationTable {
public:
    using Fn = void (*)(Component&, const OperationArg&);
    explicit OperationTable(const OperationTable* parent = nullptr) : parent_(parent) {}
    static const OperationTable& Empty();
    void Add(std::string name, Fn fn) { entries_.push_back({std::move(name), fn}); }
    // Searches this class, then its bases.
    Fn Find(std::string_view name) const;

private:
    struct Entry {
        std::string name;
        Fn fn;
    };
    const OperationTable* parent_;
    std::vector<Entry> entries_;
};

template <class T>
class Operations {
public:
    explicit Operations(OperationTable& t) : table_(t) {}
    template <auto M>
    void Add(std::string name) {
        table_.Add(std::move(name), [](Component& c, const OperationArg& a) {
            T& self = static_cast<T&>(c);
            using MP = decltype(M);
            if constexpr (std::is_invocable_v<MP, T&>) (self.*M)();
            else if constexpr (std::is_invocable_v<MP, T&, int>) (self.*M)(a.AsInt());
            else if constexpr (std::is_invocable_v<MP, T&, float>) (self.*M)(a.AsFloat());
            else if constexpr (std::is_invocable_v<MP, T&, bool>) (self.*M)(a.AsBool());
            else (self.*M)(a.AsString());
        });
    }

private:
    OperationTable& table_;
};

// Thrown while content is built when a binding names an operation that does not exist.
struct ContentError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace engine
