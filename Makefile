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

.PHONY: all setup build build-werror run test check-all stress-tests test-asan fuzz-build fuzz fuzz-short \
        monkey bench screenshot format clean install uninstall package

all: build

setup:
	@bash scripts/setup.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) $(CMAKE_GEN) $(DEV_FLAGS) $(CMAKE_ARGS)

build: setup $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/app/konchoida

# The build the tests use: warnings are errors.
build-werror: setup
	cmake -S . -B $(BUILD) $(CMAKE_GEN) $(DEV_FLAGS) -DKONCHOIDA_WERROR=ON $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS)

# The contributor's check: the build with warnings as errors and the unit, window, end-to-end,
# distribution and package tests, a few minutes on two cores.
test:
	@MAKE="$(MAKE)" BUILD=$(BUILD) JOBS=$(JOBS) bash scripts/check.sh quick

# The full gate that CI runs: the check above, then the monkey and the slow tests, the
# sanitizer build with its suites and a short fuzz run of each target.
check-all:
	@MAKE="$(MAKE)" BUILD=$(BUILD) JOBS=$(JOBS) bash scripts/check.sh full

# The window, end-to-end and distribution tests REPEAT times each (default 20) while every core
# is kept busy: a test that fails only now and then fails here.
stress-tests: build-werror
	bash scripts/stress-tests.sh $(BUILD) $(or $(REPEAT),20)

# The window's suites run on the offscreen platform there too; the tests that start the real
# program under Xvfb stay with the plain build.
test-asan: setup
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DKONCHOIDA_WERROR=ON \
	    -DKONCHOIDA_SANITIZE=ON -DKONCHOIDA_BUILD_APP=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) -L 'unit|app'

# The libFuzzer targets, built with clang under AddressSanitizer and UndefinedBehaviorSanitizer.
# The warnings are errors in the gcc builds; clang's own extra ones do not stop the fuzzing.
fuzz-build: setup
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
                                             dpkg-parsechangelog -l debian/changelog -STimestamp)
package: setup
	cmake -S . -B $(PACKAGE_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DBUILD_TESTING=OFF -DKONCHOIDA_BUILD_BENCH=OFF \
	    -DCMAKE_CXX_FLAGS="$(CXXFLAGS) -ffile-prefix-map=$(CURDIR)=. -ffile-prefix-map=$(abspath $(PACKAGE_BUILD))=." \
	    $(CMAKE_ARGS)
	cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	cd $(PACKAGE_BUILD) && cpack -G DEB

# Random input to the real window for MINUTES minutes (default 10); SEED replays a run.
monkey: build
	KONCHOIDA=$(BUILD)/app/konchoida MINUTES=$(or $(MINUTES),10) bash tests/monkey/monkey.sh

# The benchmarks live in a build of their own, so that the test build needs no Google Benchmark.
BENCH_BUILD ?= build-bench
bench: setup
	cmake -S . -B $(BENCH_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKONCHOIDA_BUILD_BENCH=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	$(BENCH_BUILD)/bench/plot_bench

screenshot: build
	bash scripts/screenshot.sh

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(BENCH_BUILD)

# ---- arm64: the cross build, its tests under qemu-user, and its package -------------------
# `make cross-arm64` installs the cross compiler, qemu-user and the arm64 libraries (Debian
# multiarch), builds both programs for arm64 with the software arithmetic, runs the core, tool
# and window suites under qemu-aarch64, holds the arm64 pictures against the x86 build's
# byte for byte, and builds the arm64 .deb and holds it to lintian. `make test-soft` builds
# and tests the software arithmetic natively.
ARM64_BUILD ?= build-arm64
SOFT_BUILD  ?= build-soft

.PHONY: cross-arm64 cross-arm64-package test-soft

cross-arm64: setup $(BUILD)/build.ninja
	bash scripts/setup-cross-arm64.sh
	cmake --build $(BUILD) -j $(JOBS) --target konchoida-render
	cmake -S . -B $(ARM64_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKONCHOIDA_WERROR=ON \
	    -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-aarch64-linux-gnu.cmake -DKONCHOIDA_BUILD_BENCH=OFF \
	    -DKONCHOIDA_NATIVE_RENDER=$(abspath $(BUILD))/render/konchoida-render $(CMAKE_ARGS)
	cmake --build $(ARM64_BUILD) -j $(JOBS)
	ctest --test-dir $(ARM64_BUILD) --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory cross-arm64-package

# konchoida_<version>_arm64.deb, left in $(ARM64_BUILD).
cross-arm64-package:
	cd $(ARM64_BUILD) && cpack -G DEB
	lintian --info --fail-on error,warning $(ARM64_BUILD)/konchoida_*_arm64.deb

test-soft: setup
	cmake -S . -B $(SOFT_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKONCHOIDA_WERROR=ON \
	    -DKONCHOIDA_ARITHMETIC=soft $(CMAKE_ARGS)
	cmake --build $(SOFT_BUILD) -j $(JOBS)
	ctest --test-dir $(SOFT_BUILD) --output-on-failure -j $(JOBS) -L unit

# ---- the web page: the core in WebAssembly -------------------------------------------------
# `make web` installs what the web build needs (scripts/setup-web.sh: Debian's emscripten,
# zlib and giflib built for WebAssembly from Debian's sources, once), builds the core and the
# page's module with em++, runs nothing, and leaves the site in $(WEB_BUILD)/site.
# `make web-serve` serves that site on 127.0.0.1; `make web-test` runs the `web` label: the
# core's suites under node, the module against the native tool's pictures, and the page in
# headless Chromium.
WEB_BUILD ?= build-web
WEB_PORT  ?= 8000
WEB_DIR   := $(abspath $(WEB_BUILD))

.PHONY: web web-serve web-test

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
	@echo "web: serving $(WEB_BUILD)/site at http://127.0.0.1:$(WEB_PORT)/ (Ctrl+C ends)"
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(WEB_BUILD)/site

# The browser tests belong to the native build, whose konchoida-render draws the reference
# pictures.
web-test: web $(BUILD)/build.ninja
	@bash scripts/setup-web-tests.sh
	cmake --build $(BUILD) -j $(JOBS) --target konchoida-render
	ctest --test-dir $(WEB_BUILD)/build --output-on-failure -j $(JOBS) -L web
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) -L web
