// A store of script variables: integers and strings, each by number and by name. Scripts use
// only the named integers; script objects also leave results here ("$_").
#pragma once

#include <cstdint>
#include <map>
#include <string>

class TScriptVariables {
public:
    TScriptVariables();
    virtual ~TScriptVariables();

    // A missing variable reads as the default and is not created.
    virtual int GetInt(const std::string& name, int defaultValue);
    virtual int GetInt(std::uint32_t number, int defaultValue);
    virtual void SetInt(const std::string& name, int value);
    virtual void SetInt(std::uint32_t number, int value);
    // False with out = "" when the string does not exist.
    virtual bool GetString(const std::string& name, std::string& out);
    virtual bool GetString(std::uint32_t number, std::string& out);
    virtual void SetString(const std::string& name, const std::string& value);
    virtual void SetString(std::uint32_t number, const std::string& value);
    virtual void Clear();

private:
    std::map<std::uint32_t, std::int32_t> numberedInts_;
    std::map<std::string, std::int32_t> namedInts_;
    std::map<std::uint32_t, std::string> numberedStrings_;
    std::map<std::string, std::string> namedStrings_;
};
