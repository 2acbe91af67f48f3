list(APPEND KORVANE_PLATFORM_TEST_SOURCES
    sdk/AnalyticsLayerTest.cpp
    sdk/AttributionLayerTest.cpp
    sdk/PaymentGatewayLayerTest.cpp
    sdk/PushLayerTest.cpp
    sdk/SocialLayerTest.cpp
)
