#pragma once

// Everything tests use to start their peers on 127.0.0.1.
#include <testpeers/conference_server.hh>
#include <testpeers/data_dir.hh>
#include <testpeers/errors.hh>
#include <testpeers/file_transfer_server.hh>
#include <testpeers/glewlwyd.hh>
#include <testpeers/kamailio.hh>
#include <testpeers/key_server.hh>
#include <testpeers/oidc_provider.hh>
#include <testpeers/ports.hh>
#include <testpeers/process.hh>
#include <testpeers/sip_probe.hh>
#include <testpeers/sipp.hh>
#include <testpeers/slapd.hh>
#include <testpeers/temp_dir.hh>
#include <testpeers/test_ca.hh>
#include <testpeers/tls_bridge.hh>
#include <testpeers/transport.hh>
#include <testpeers/wait.hh>
#include <testpeers/xvfb.hh>
