# Orders, the gateway signature and simulator.
list(APPEND KORVANE_SERVER_SOURCES
    payments/GatewaySignature.cpp
    payments/PaymentService.cpp
)
