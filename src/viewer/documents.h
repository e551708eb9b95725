#pragma once
// Every document class, for the code that holds or walks the window's lists.

#include "viewer/cert.h"
#include "viewer/crl.h"
#include "viewer/csr.h"
#include "viewer/ctl.h"
#include "viewer/pk.h"
#include "viewer/pub_key.h"
#include "viewer/sign.h"
