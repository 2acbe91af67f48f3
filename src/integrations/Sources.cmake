list(APPEND KORVANE_GAME_SOURCES
    integrations/AnalyticsTracker.cpp
    integrations/DeepLinkEventsController.cpp
    integrations/DeviceIntegrityCheck.cpp
    integrations/PaymentGatewayPlugin.cpp
    integrations/PushNotificationManager.cpp
    integrations/SocialSdkManager.cpp
)
