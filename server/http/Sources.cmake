# The HTTPS listener, the router and the form reader.
list(APPEND KORVANE_SERVER_SOURCES
    http/AddressLimiter.cpp
    http/ApiRequest.cpp
    http/ApiRouter.cpp
    http/HttpServer.cpp
    http/TlsServer.cpp
    http/TlsStream.cpp
)
