# Puzzle Zoo: `make play` builds and starts the game, `make test` builds and runs every test,
# `make package` builds the Debian packages. Each goal first installs the Debian packages it needs
# and configures its CMake preset (CMakePresets.json): the developers' `dev` preset (warnings are
# errors) in BUILD, the packagers' `release` preset in PACKAGE_BUILD.
BUILD ?= build
PACKAGE_BUILD ?= build-release
WEB_BUILD ?= build-web
SANITIZE_BUILD ?= build-sanitize
THREADS_BUILD ?= build-threads
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc)
ARGS ?=

DEV = cmake --preset dev -B $(BUILD) > /dev/null

.PHONY: deps configure build play screenshots test test-native test-sanitize test-threads fuzz bench package content clean lint lint-quick format web web-deps serve-web bench-web

deps:
	@scripts/install-deps.sh test

configure: deps
	@$(DEV)

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

play:
	@scripts/install-deps.sh play
	@$(DEV)
	@cmake --build $(BUILD) -j $(JOBS) --target puzzlezoo
	$(BUILD)/apps/puzzlezoo/puzzlezoo $(ARGS)

# `make test` runs every test, the browser build's included; `make test-native` leaves out the
# browser build and its two tests (ctest's web_browser and web_unit). Both end with the reason of
# every skipped test.
test: web
	@$(MAKE) --no-print-directory test-native CTEST_EXCLUDE=

CTEST_EXCLUDE ?= ^web_
test-native: deps
	@$(DEV) -DPUZZLEZOO_TESTS=ON
	@cmake --build $(BUILD) -j $(JOBS) --target tests
	@cd $(BUILD) && status=0 && ctest --output-on-failure -j $(JOBS) \
	  $(if $(CTEST_EXCLUDE),-E '$(CTEST_EXCLUDE)') || status=$$?; \
	  python3 $(CURDIR)/scripts/skipped-tests.py . ; exit $$status

test-sanitize:
	@scripts/install-deps.sh test
	@cmake --preset sanitize -B $(SANITIZE_BUILD) > /dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS) --target tests
	@cd $(SANITIZE_BUILD) && status=0 && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS) || status=$$?; \
	  python3 $(CURDIR)/scripts/skipped-tests.py . ; exit $$status

# The tests under the thread sanitizer (the threads preset): the settings writer, the background
# worker and the pictures decoded side by side are checked for data races. A report fails its test.
# THREADS_TESTS="test_engine_core test_engine_store" builds and runs only those test executables.
THREADS_TESTS ?=
test-threads:
	@scripts/install-deps.sh test
	@cmake --preset threads -B $(THREADS_BUILD) > /dev/null
	@cmake --build $(THREADS_BUILD) -j $(JOBS) --target $(or $(THREADS_TESTS),tests)
	@export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"; cd $(THREADS_BUILD) && \
	  if [ -n "$(THREADS_TESTS)" ]; then \
	    for t in $(THREADS_TESTS); do ./$$t --gtest_brief=1 || exit 1; done; \
	  else \
	    status=0 && ctest --output-on-failure -j $(JOBS) || status=$$?; \
	    python3 $(CURDIR)/scripts/skipped-tests.py . ; exit $$status; \
	  fi

# Every fuzz target (fuzz/) for FUZZ_SECONDS each, built by clang with libFuzzer and the
# sanitizers; the corpus grows in $(FUZZ_BUILD)/corpus, faults land in $(FUZZ_BUILD)/crashes.
fuzz:
	@scripts/install-deps.sh fuzz
	@cmake --preset fuzz -B $(FUZZ_BUILD) > /dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers
	@fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

bench:
	@scripts/install-deps.sh test
	@$(DEV) -DPUZZLEZOO_BENCHMARKS=ON
	@cmake --build $(BUILD) -j $(JOBS) --target bench
	@for b in $(BUILD)/bench_*; do echo "== $$b"; $$b; done

# Checks without running the game: every module.cmake links exactly what its module includes (and
# docs/architecture.md's module graph agrees), every file follows .clang-format, and clang-tidy
# (.clang-tidy) finds nothing. lint-quick runs clang-tidy only on what changed in the last
# TIDY_SINCE commits (CI).
TIDY_SINCE ?= HEAD~20
lint:
	@scripts/install-deps.sh test
	@python3 scripts/check-modules.py
	@scripts/check-format.sh
	@scripts/tidy.sh

lint-quick:
	@scripts/install-deps.sh test
	@python3 scripts/check-modules.py
	@scripts/check-format.sh
	@scripts/tidy.sh --since $$(git rev-parse --verify -q $(TIDY_SINCE) || git rev-list --max-parents=0 HEAD)

format:
	@scripts/check-format.sh --fix

# The browser build: the whole site in $(WEB_BUILD)/site and the engine's unit tests for node
# (docs/web.md).
web: web-deps
	@NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_BUILD) -G Ninja \
	  -DCMAKE_BUILD_TYPE=Release -DPUZZLEZOO_WERROR=ON > /dev/null
	@NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD) -j $(JOBS)

# playwright-core for the browser tests and the browser benchmark, from the lock file.
web-deps:
	@scripts/install-deps.sh test
	@[ web/node_modules/.package-lock.json -nt web/package-lock.json ] || \
	  npm ci --prefix web --no-audit --no-fund > /dev/null

serve-web: web
	node web/tests/serve.mjs $(WEB_BUILD)/site 8080

bench-web: web
	node web/bench/web_bench.mjs $(WEB_BUILD)/site

# The packages' files carry the date of packaging/debian/changelog's newest entry
# (SOURCE_DATE_EPOCH, set by cmake/package.cmake), so two builds give the same bytes.
package:
	@scripts/install-deps.sh package
	@cmake --preset release -B $(PACKAGE_BUILD) > /dev/null
	@cmake --build $(PACKAGE_BUILD) -j $(JOBS) --target puzzlezoo
	cd $(PACKAGE_BUILD) && cpack

# The software-centre screenshots in packaging/screenshots/ (commit them; a test compares).
screenshots:
	@scripts/install-deps.sh play
	@$(DEV)
	@cmake --build $(BUILD) -j $(JOBS) --target puzzlezoo
	packaging/screenshots/take.sh $(BUILD)/apps/puzzlezoo/puzzlezoo

clean:
	rm -rf $(BUILD) $(PACKAGE_BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD) $(WEB_BUILD)

content:
	@tools/content/run.sh
