#pragma once

#include <string>

namespace KorvaneServer::Testing {

// A temporary folder with a throwaway certificate, removed with the object.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::string& Path() const { return path; }
    std::string CertPath() const { return path + "/server.crt"; }
    std::string KeyPath() const { return path + "/server.key"; }

private:
    std::string path;
};

}  // namespace KorvaneServer::Testing
