#pragma once

// Environment variables set for the duration of a test.

#include <QByteArray>
#include <QtGlobal>

#include <map>
#include <optional>

namespace environmenttest {

// Sets the variables for the life of the object (none: unset) and restores them.
class Environment {
public:
    explicit Environment(const std::map<const char*, const char*>& values)
    {
        for (const auto& [name, value] : values) {
            m_saved[name] = qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
            if (value)
                qputenv(name, value);
            else
                qunsetenv(name);
        }
    }
    ~Environment()
    {
        for (const auto& [name, value] : m_saved) {
            if (value)
                qputenv(name, *value);
            else
                qunsetenv(name);
        }
    }
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

private:
    std::map<const char*, std::optional<QByteArray>> m_saved;
};

} // namespace environmenttest
