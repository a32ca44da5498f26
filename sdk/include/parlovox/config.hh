#pragma once

#include <list>
#include <string>

namespace parlovox {

// Settings store: a user INI file over read-only factory defaults. Missing keys give the caller's default;
// writes reach the disk without an explicit sync.
class Config {
public:
    virtual ~Config();

    Config(const Config &) = delete;
    Config &operator=(const Config &) = delete;

    virtual bool getBool(const std::string &section, const std::string &key, bool defaultValue) const = 0;
    virtual int getInt(const std::string &section, const std::string &key, int defaultValue) const = 0;
    virtual std::string getString(const std::string &section, const std::string &key,
                                  const std::string &defaultValue) const = 0;

    virtual void setBool(const std::string &section, const std::string &key, bool value) = 0;
    virtual void setInt(const std::string &section, const std::string &key, int value) = 0;
    virtual void setString(const std::string &section, const std::string &key, const std::string &value) = 0;

    // True when the key is in the user file or in the factory defaults.
    virtual bool hasEntry(const std::string &section, const std::string &key) const = 0;
    // Removes user values only; factory defaults show through again.
    virtual void cleanEntry(const std::string &section, const std::string &key) = 0;
    virtual void cleanSection(const std::string &section) = 0;

    // User sections in file order, then the sections only the factory file has.
    virtual std::list<std::string> getSectionsNamesList() const = 0;

    // Merges an XML fragment (root "config", "section name=", "entry name= overwrite="). 0 on success, -1 otherwise.
    virtual int loadFromXmlFile(const std::string &path) = 0;

    // Writes the user file now, atomically. 0 on success, -1 on failure.
    virtual int sync() = 0;

protected:
    Config() = default;
};

} // namespace parlovox
