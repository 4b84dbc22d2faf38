# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Two commands for a newcomer: `make run` and `make test`.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 300
JOBS       ?= $(shell nproc)
CMAKE_GEN  := -G Ninja
# The working build keeps line tables only: backtraces and breakpoints by line still work, and
# the build takes a third less time than with full debug information. It precompiles the Qt and
# GoogleTest headers too; the sanitizer build and the packages compile without them.
DEV_FLAGS  := -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" \
              -DKONCHOIDA_PCH=ON
PREFIX     ?= /usr/local

.PHONY: all setup setup-test setup-full build build-werror run test check-all stress-tests test-asan \
        fuzz-build fuzz fuzz-short monkey bench bench-smoke screenshot format clean install uninstall package dist

all: build

# What each target needs, and no more: building and running; the tests' tools; the full gate's.
setup:
	@bash scripts/setup.sh build
setup-test:
	@bash scripts/setup.sh test
setup-full:
	@bash scripts/setup.sh full

# A build made for running or installing leaves the tests out, so it needs no test tool;
# `make test` configures the same tree with them. The set-up comes first even under make -j:
# on a fresh machine it is what brings CMake.
$(BUILD)/build.ninja: | setup
	cmake -S . -B $(BUILD) $(CMAKE_GEN) $(DEV_FLAGS) -DBUILD_TESTING=OFF $(CMAKE_ARGS)

# Warnings are errors only for the tests: a tree that `make test` configured does not keep
# them as errors for a build made to run or install.
build: setup $(BUILD)/build.ninja
	cmake -S . -B $(BUILD) -DKONCHOIDA_WERROR=OFF >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/app/konchoida

# The build the tests use: warnings are errors.
build-werror: setup-test
	cmake -S . -B $(BUILD) $(CMAKE_GEN) $(DEV_FLAGS) -DKONCHOIDA_WERROR=ON -DBUILD_TESTING=ON $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS)

# The contributor's check: the build with warnings as errors and the unit, window, end-to-end,
# distribution and package tests, a few minutes on two cores.
test:
	@MAKE="$(MAKE)" BUILD=$(BUILD) JOBS=$(JOBS) bash scripts/check.sh quick

# The full gate that CI runs: the check above, then the monkey and the slow tests, the
# sanitizer build with its suites, a short fuzz run of each target, the software arithmetic,
# the arm64 build and the web page.
check-all:
	@MAKE="$(MAKE)" BUILD=$(BUILD) JOBS=$(JOBS) bash scripts/check.sh full

# The window, end-to-end and distribution tests REPEAT times each (default 20) while every core
# is kept busy: a test that fails only now and then fails here.
stress-tests: setup-full build-werror
	bash scripts/stress-tests.sh $(BUILD) $(or $(REPEAT),20)

# The window's suites run on the offscreen platform there too; the tests that start the real
# program under Xvfb stay with the plain build.
test-asan: setup-test
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DKONCHOIDA_WERROR=ON \
	    -DKONCHOIDA_SANITIZE=ON -DKONCHOIDA_BUILD_APP=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) -L 'unit|app'

# The libFuzzer targets, built with clang under AddressSanitizer and UndefinedBehaviorSanitizer.
# The warnings are errors in the gcc builds; clang's own extra ones do not stop the fuzzing.
fuzz-build: setup-full
	cmake -S . -B $(FUZZ_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DCMAKE_CXX_COMPILER=clang++ -DKONCHOIDA_FUZZ=ON -DKONCHOIDA_WERROR=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS)

# Each fuzz target for FUZZ_SECONDS seconds, one job.
fuzz: fuzz-build
	bash fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# A short run of each fuzz target, part of `make check-all`.
fuzz-short: fuzz-build
	bash fuzz/run.sh $(FUZZ_BUILD) 20

# Installs into PREFIX (and DESTDIR, if set); uninstall removes exactly what the installs into
# that place wrote: their files, and the folders they created once these are empty.
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

uninstall:
	KONCHOIDA_PREFIX=$(PREFIX) cmake --build $(BUILD) --target uninstall

# The Debian package konchoida_<version>_<arch>.deb, left in $(PACKAGE_BUILD): cpack packs a
# build tree of its own, without tests or benchmarks, so it needs no test tools and builds only
# what ships. Reproducible: the time stamps are the last commit's (outside a git checkout the
# latest debian/changelog entry's; SOURCE_DATE_EPOCH, if set, wins) and the source and build
# paths stay out of the binaries, so two builds of one commit give the same bytes.
# `dpkg-buildpackage -us -uc -b` builds the package from debian/ instead.
PACKAGE_BUILD ?= build-package
package: export SOURCE_DATE_EPOCH ?= $(shell { [ -e .git ] && git log -1 --format=%ct; } 2>/dev/null || \
                                             dpkg-parsechangelog -l debian/changelog -STimestamp 2>/dev/null || \
                                             stat -c %Y NEWS)
package: setup
	cmake -S . -B $(PACKAGE_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DBUILD_TESTING=OFF -DKONCHOIDA_BUILD_BENCH=OFF -DKONCHOIDA_INSTALL_DEBIAN_DOCS=ON \
	    -DCMAKE_CXX_FLAGS="$(CXXFLAGS) -ffile-prefix-map=$(CURDIR)=. -ffile-prefix-map=$(abspath $(PACKAGE_BUILD))=." \
	    $(CMAKE_ARGS)
	cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	cd $(PACKAGE_BUILD) && cpack -G DEB

# Random input to the real window for MINUTES minutes (default 10); SEED replays a run.
monkey: build
	KONCHOIDA=$(BUILD)/app/konchoida MINUTES=$(or $(MINUTES),10) bash tests/monkey/monkey.sh

# The benchmarks live in a build of their own, so that the test build needs no Google Benchmark.
BENCH_BUILD ?= build-bench
bench: setup-test
	cmake -S . -B $(BENCH_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKONCHOIDA_BUILD_BENCH=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	$(BENCH_BUILD)/bench/plot_bench

# The gate's look at the benchmarks: built in the test build, where they add a few seconds and
# not a tree of their own, with warnings as errors, and each program run once for a trivial
# count (bench/smoke.sh), so that one that no longer builds or runs is found. Nothing is timed.
bench-smoke: setup-test
	cmake -S . -B $(BUILD) $(CMAKE_GEN) $(DEV_FLAGS) -DKONCHOIDA_WERROR=ON -DBUILD_TESTING=ON \
	    -DKONCHOIDA_BUILD_BENCH=ON $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS)
	bash bench/smoke.sh $(BUILD)

screenshot: build
	bash scripts/screenshot.sh

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

# Every tree a target builds in: the ones named above and each build-* beside them (the
# package's, the software arithmetic's, the cross builds', the web's, the release's).
clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(BENCH_BUILD) $(PACKAGE_BUILD) $(SOFT_BUILD) \
	    $(DIST_DIR) $(WEB_BUILD) build-*/

# The upstream source release, $(DIST_DIR)/konchoida-<version>.tar.xz: the files of the last
# commit without debian/, which is the Debian packaging's and not upstream's. It configures,
# builds, tests (where GoogleTest is present) and installs with plain CMake.
DIST_DIR ?= build-dist
dist:
	@bash scripts/dist.sh $(DIST_DIR)

# ---- other processors: the cross builds, their tests, their packages ------------------------
# `make cross ARCH=arm64|i386|s390x` (or `make cross-arm64`, `cross-i386`, `cross-s390x`)
# installs the cross compiler, qemu-user and the target's libraries (scripts/setup-cross.sh),
# builds both programs for it in build-ARCH (the software arithmetic on arm64 and s390x, the
# x87 on i386), runs the suites of CROSS_LABELS there under qemu, holds its pictures against the x86 build's byte for byte, and builds its .deb
# and holds it to lintian (not for s390x: see below). `make cross-ARCH-package` builds and packs
# without the tests;
# `make cross-test` builds and tests without the package. CROSS_CMAKE_ARGS go to the cross
# build's cmake (-DKONCHOIDA_BUILD_APP=OFF leaves the window out).
# `make test-soft` builds and tests the software arithmetic natively.
ARCH         ?= arm64
CROSS_BUILD  ?= build-$(ARCH)
# s390x libraries live in a tree of their own (see scripts/setup-cross.sh); made once. Inside
# the checkout, so that the tests that run the tool as another user can read it too.
CROSS_SYSROOT ?= $(CURDIR)/build-sysroot-$(ARCH)
CROSS_LABELS ?= unit|app|cross
SOFT_BUILD   ?= build-soft
cross_sysroot = $(if $(filter s390x,$(ARCH)),$(CROSS_SYSROOT))

.PHONY: cross cross-build cross-test cross-package test-soft \
        cross-arm64 cross-i386 cross-s390x cross-arm64-package cross-i386-package cross-s390x-package

cross-build: setup $(BUILD)/build.ninja
	bash scripts/setup-cross.sh $(ARCH) $(cross_sysroot)
	cmake --build $(BUILD) -j $(JOBS) --target konchoida-render
	cmake -S . -B $(CROSS_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKONCHOIDA_WERROR=ON \
	    -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-cross.cmake -DKONCHOIDA_CROSS_ARCH=$(ARCH) \
	    -DKONCHOIDA_CROSS_SYSROOT=$(cross_sysroot) -DKONCHOIDA_BUILD_BENCH=OFF \
	    -DKONCHOIDA_NATIVE_RENDER=$(abspath $(BUILD))/render/konchoida-render $(CMAKE_ARGS) $(CROSS_CMAKE_ARGS)
	cmake --build $(CROSS_BUILD) -j $(JOBS)

# konchoida_<version>_<arch>.deb, left in $(CROSS_BUILD).
define cross_pack
cd $(CROSS_BUILD) && cpack -G DEB
lintian --info --fail-on error,warning $(CROSS_BUILD)/konchoida_*_$(ARCH).deb
endef

cross-test: cross-build
	ctest --test-dir $(CROSS_BUILD) --output-on-failure -j $(JOBS) -L '$(CROSS_LABELS)'

ifeq ($(ARCH),s390x)
# dpkg-shlibdeps finds each library's package in dpkg's records, which the sysroot has none of:
# s390x gets its build and tests, not a .deb.
cross: cross-test

cross-package:
	@echo "cross-package: no .deb for s390x: its sysroot holds no dpkg records for dpkg-shlibdeps" >&2
	@exit 1
else
cross: cross-test
	$(cross_pack)

cross-package: cross-build
	$(cross_pack)
endif

cross-arm64 cross-i386 cross-s390x:
	$(MAKE) --no-print-directory cross ARCH=$(@:cross-%=%)

cross-arm64-package cross-i386-package cross-s390x-package:
	$(MAKE) --no-print-directory cross-package ARCH=$(@:cross-%-package=%)

test-soft: setup-test
	cmake -S . -B $(SOFT_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKONCHOIDA_WERROR=ON \
	    -DKONCHOIDA_ARITHMETIC=soft $(CMAKE_ARGS)
	cmake --build $(SOFT_BUILD) -j $(JOBS)
	ctest --test-dir $(SOFT_BUILD) --output-on-failure -j $(JOBS) -L unit

# ---- the web page: the core in WebAssembly -------------------------------------------------
# `make web` installs what the web build needs (scripts/setup-web.sh: Debian's emscripten,
# zlib and giflib built for WebAssembly from Debian's sources, once), builds the core and the
# page's module with em++, runs nothing, and leaves the site in $(WEB_BUILD)/site.
# `make web-serve` serves that site on 127.0.0.1 with a static host's headers, `make web-dist`
# packs it as a versioned archive; `make web-test` runs the `web` label: the
# core's suites under node, the module against the native tool's pictures, and the page in
# Chromium, Firefox ESR and WebKitGTK.
WEB_BUILD ?= build-web
WEB_PORT  ?= 8000
WEB_DIR   := $(abspath $(WEB_BUILD))

.PHONY: web web-serve web-test web-dist

# Debian's emscripten runs its JavaScript tools with node, which finds Debian's acorn only here.
web web-test: export NODE_PATH := /usr/share/nodejs

web:
	@bash scripts/setup-web.sh $(WEB_DIR)/deps
	emcmake cmake -S . -B $(WEB_BUILD)/build $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release \
	    -DKONCHOIDA_WERROR=ON -DKONCHOIDA_WEB_DEPS=$(WEB_DIR)/deps \
	    -DKONCHOIDA_SITE_DIR=$(WEB_DIR)/site \
	    -DKONCHOIDA_NATIVE_RENDER=$(abspath $(BUILD))/render/konchoida-render $(CMAKE_ARGS) >/dev/null
	cmake --build $(WEB_BUILD)/build -j $(JOBS)
	@echo "web: the site is in $(WEB_BUILD)/site"

web-serve: web
	python3 scripts/serve-web.py $(WEB_BUILD)/site $(WEB_PORT)

# The site as one versioned archive for any static host, with its checksums (SHA256SUMS inside,
# the archive's own beside it) and the headers to send (_headers, from web/headers.txt).
web-dist: web
	@bash scripts/web-dist.sh $(WEB_BUILD)/site $(WEB_BUILD)

# The core's suites under node belong to the web build, with its tests; the browser tests to
# the native build, whose konchoida-render draws the reference pictures.
web-test: web setup-test
	@bash scripts/setup-web-tests.sh
	emcmake cmake -S . -B $(WEB_BUILD)/build -DBUILD_TESTING=ON >/dev/null
	cmake --build $(WEB_BUILD)/build -j $(JOBS)
	cmake -S . -B $(BUILD) $(CMAKE_GEN) $(DEV_FLAGS) -DKONCHOIDA_WERROR=OFF -DBUILD_TESTING=ON \
	    $(CMAKE_ARGS) >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target konchoida-render
	ctest --test-dir $(WEB_BUILD)/build --output-on-failure -j $(JOBS) -L web
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) -L web
	@# What an engine did not run, and why, as the skipped tests said it.
	@grep -h -o '^# .*: not in [a-z]*: .*\|^not in [a-z]*: .*' $(BUILD)/Testing/Temporary/LastTest.log \
	    | sort -u | sed 's/^/web-test: /' || true
