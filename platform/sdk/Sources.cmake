list(APPEND KORVANE_PLATFORM_SOURCES
    sdk/AnalyticsLayer.cpp
    sdk/AttributionLayer.cpp
    sdk/GatewayCheckoutPage.cpp
    sdk/PaymentGatewayLayer.cpp
    sdk/PushLayer.cpp
    sdk/SdkRecords.cpp
    sdk/SocialLayer.cpp
)
