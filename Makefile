# The two commands of the README:
#   make run    install what is missing, build, open the desktop window
#   make test   install what is missing, build, run every test suite
# and, for those who run a team server, `make package` (Debian packages).
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: run test test-sanitizers test-fuzzers deps-run deps-test configure bench package fuzz \
	fuzz-configure clean

run: deps-run configure
	cmake --build $(BUILD) -j $(JOBS) --target quillmere quillmere-server
	tools/run.sh $(BUILD)

test: deps-test configure
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j 2
	$(MAKE) --no-print-directory test-sanitizers test-fuzzers

# Every C++ GoogleTest suite again under AddressSanitizer and UndefinedBehaviorSanitizer
# (GCC, like the normal build) in its own build folder; the interface is embedded from
# $(BUILD). Any finding fails its test. -O1 and line tables only: the usual level for the
# sanitizers, and a quicker build. The desktop program is configured only for its rules'
# suite, which needs no display; the window's own checks (smoke, journeys) and the
# interface's suites run in $(BUILD) alone.
SAN_BUILD ?= build-asan
SAN_FLAGS = -O1 -g1 -DNDEBUG
# The runtime's type check probes memory through a pipe; a test that takes every descriptor
# away leaves it none, and it then reports any logged object as of the wrong type.
SAN_SKIP = OutOfDescriptors
# Every suite under tests/ built from GoogleTest, on both databases where they have
# PostgreSQL cases.
SAN_TARGETS ?= store_test platform_test core_test live_test auth_test ai_test notify_test \
	profiles_test asset_table_test ambient_audio_test city_test desktop_rules_test
SAN_TESTS ?= ^(store|platform|core|live|auth|ai|notify|profiles|assets|city|desktop\.rules)\.
SAN_OPTIONS = ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=0 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
test-sanitizers:
	CC=gcc CXX=g++ cmake -S . -B $(SAN_BUILD) -G Ninja \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$(SAN_FLAGS)" \
	  -DCMAKE_C_FLAGS_RELWITHDEBINFO="$(SAN_FLAGS)" -DQUILLMERE_SANITIZE=ON -DQUILLMERE_BUILD_WEB=OFF \
	  -DQUILLMERE_WEB_DIST=$(abspath $(BUILD))/web/dist -DQUILLMERE_BUILD_SHELL=ON \
	  -DQUILLMERE_BUILD_BENCH=OFF >/dev/null
	cmake --build $(SAN_BUILD) -j $(JOBS) --target $(SAN_TARGETS)
	cd $(SAN_BUILD) && $(SAN_OPTIONS) ctest --output-on-failure -j 2 -R '$(SAN_TESTS)' -E '$(SAN_SKIP)'

# A short run of every fuzz target from its committed corpus; a finding fails.
FUZZ_TEST_SECONDS ?= 20
test-fuzzers: fuzz-configure
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers
	tools/run-fuzzers.sh $(FUZZ_BUILD) $(FUZZ_TEST_SECONDS)

bench: deps-test configure
	cmake --build $(BUILD) -j $(JOBS)
	bench/run.sh $(BUILD)

# The Debian packages quillmere and quillmere-server, written to $(BUILD)/packages.
package: deps-test configure
	cmake --build $(BUILD) -j $(JOBS) --target quillmere quillmere-server
	cd $(BUILD) && cpack -G DEB -B packages

# The fuzz targets under libFuzzer with AddressSanitizer and UndefinedBehaviorSanitizer
# (clang, its own build folder), FUZZ_SECONDS each.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
fuzz: deps-test fuzz-configure
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers
	tools/run-fuzzers.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

fuzz-configure:
	@test -f $(FUZZ_BUILD)/CMakeCache.txt || CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLMERE_FUZZ=ON -DQUILLMERE_BUILD_SHELL=OFF \
	  -DQUILLMERE_BUILD_TESTS=OFF -DQUILLMERE_BUILD_BENCH=OFF

deps-run:
	tools/install-deps.sh run

deps-test:
	tools/install-deps.sh test

configure:
	@test -f $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(FUZZ_BUILD)
