#pragma once

#include "server/core/ServiceContext.h"
#include "server/http/ApiRouter.h"

namespace KorvaneServer {

class Transaction;

// get_app_configuration_variables: the client limits and switches from the configuration table,
// each in the type the client reads it as, after checking that the installation is genuine.
class ConfigurationService {
public:
    explicit ConfigurationService(const ServiceContext& context) : ctx(context) {}
    void Register(ApiRouter& router);

    /// The configuration table with every value converted to its declared type.
    static nlohmann::json ReadVariables(Transaction& tx);

private:
    ApiReply Variables(const ApiRequest& form);
    ServiceContext ctx;
};

}  // namespace KorvaneServer
