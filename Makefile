# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Two commands for a newcomer: `make run` and `make test`.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 300
JOBS       ?= $(shell nproc)
CMAKE_GEN  := -G Ninja
PREFIX     ?= /usr/local

.PHONY: all setup build run test test-asan fuzz-build fuzz fuzz-short monkey bench screenshot format clean \
        install uninstall package

all: build

setup:
	@bash scripts/setup.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS)

build: setup $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/app/konchoida

# Every test, with warnings as errors, then again under the sanitizers, then a short fuzz run.
test: setup
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKONCHOIDA_WERROR=ON $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory test-asan
	$(MAKE) --no-print-directory fuzz-short

# The window's suites run on the offscreen platform there too; the tests that start the real
# program under Xvfb stay with the plain build.
test-asan: setup
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DKONCHOIDA_WERROR=ON \
	    -DKONCHOIDA_SANITIZE=ON -DKONCHOIDA_BUILD_APP=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) -LE 'e2e|monkey'

# The libFuzzer targets, built with clang under AddressSanitizer and UndefinedBehaviorSanitizer.
# The warnings are errors in the gcc builds; clang's own extra ones do not stop the fuzzing.
fuzz-build: setup
	cmake -S . -B $(FUZZ_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DCMAKE_CXX_COMPILER=clang++ -DKONCHOIDA_FUZZ=ON -DKONCHOIDA_WERROR=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS)

# Each fuzz target for FUZZ_SECONDS seconds, one job.
fuzz: fuzz-build
	bash fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# A short run of each fuzz target, part of `make test`.
fuzz-short: fuzz-build
	bash fuzz/run.sh $(FUZZ_BUILD) 20

# Installs into PREFIX (and DESTDIR, if set); uninstall removes exactly the files installed.
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

uninstall:
	cmake --build $(BUILD) --target uninstall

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

bench: build
	$(BUILD)/bench/plot_bench

screenshot: build
	bash scripts/screenshot.sh

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
