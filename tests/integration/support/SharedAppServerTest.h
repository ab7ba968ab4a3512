#pragma once

#include "TestAppServer.h"

#include <gtest/gtest.h>

// A suite whose tests share one server, started before the first test and stopped after the last.
class SharedAppServerTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        server = new TestAppServer;
        server->Start();
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }
    static inline TestAppServer* server = nullptr;
};
