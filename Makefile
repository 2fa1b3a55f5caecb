# The two commands a fresh Debian machine needs: `make play` and `make test`.
JOBS ?= $(shell nproc)
RELEASE_DIR := build/release
TEST_DIR := build/test
BENCH_DIR := build/bench
PLAY_ARGS ?=
# make fuzz: seconds per fuzz target, targets run side by side.
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 4
# make crash-test: kills of the game; make soak: levels played.
KILLS ?= 200
SOAK_LEVELS ?= 500

.PHONY: play play-online test deps deps-test deps-fuzz release test-build bench check-levels fuzz crash-test soak format clean

deps:
	scripts/install-deps

deps-test:
	scripts/install-deps --with-render-tests --with-fuzz

deps-fuzz:
	scripts/install-deps --with-fuzz

release: deps
	cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DKREVOLT_TESTS=OFF -DKREVOLT_BENCH=OFF
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target krevolt

# Runs the game in a window; with no display it plays the first levels headless and prints what happened.
play: release
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
		$(RELEASE_DIR)/krevolt $(PLAY_ARGS); \
	else \
		echo "No display found: running the headless autoplay."; \
		$(RELEASE_DIR)/krevolt --headless --autoplay $(PLAY_ARGS); \
	fi

# The same game connected to its own live-ops server (server/, on a free loopback port with the demo data
# of server/data), which is stopped when the game ends. `make play` stays offline.
play-online: release
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target krevolt-liveops
	scripts/play-online $(RELEASE_DIR) server/data $(PLAY_ARGS)

test-build: deps-test
	cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=Debug -DKREVOLT_SANITIZE=ON -DKREVOLT_WERROR=$(if $(CI),ON,OFF)
	cmake --build $(TEST_DIR) -j $(JOBS)

# The suite, then every fuzz target for a few seconds on its seeds (skipped with a message without clang).
test: test-build
	cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS)
	JOBS=$(JOBS) scripts/fuzz --ci

bench: deps
	cmake -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=Release -DKREVOLT_TESTS=OFF
	cmake --build $(BENCH_DIR) -j $(JOBS) --target physics_bench render_bench level_bench autoplay_bench liveops_bench
	$(BENCH_DIR)/bench/physics_bench --summary
	$(BENCH_DIR)/bench/render_bench --summary
	$(BENCH_DIR)/bench/level_bench --summary
	$(BENCH_DIR)/bench/autoplay_bench --summary
	$(BENCH_DIR)/bench/liveops_bench --summary

# Searches throws that win every stage of the level catalogue and rewrites assets/levels/solutions.json
# (not part of CI; the tests only replay the stored throws). In the release build: the physics ends alike
# there and in the tests' build (the determinism tests pin it), so the throws it stores replay in both.
check-levels: deps
	cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DKREVOLT_TESTS=OFF -DKREVOLT_BENCH=OFF
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target krevolt-levels
	$(RELEASE_DIR)/tools/levels/krevolt-levels check --catalogue assets/levels/catalogue.json

# Every fuzz target for FUZZ_SECONDS; one line per target: fuzz target=<name> runs=<n> crashes=<c>.
fuzz: deps-fuzz
	JOBS=$(JOBS) FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_JOBS=$(FUZZ_JOBS) scripts/fuzz

# The game killed with SIGKILL at random moments of a headless autoplay, KILLS times; after each kill the
# saved progress must parse, must not go back and must hold every level reported won.
crash-test: release
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target krevolt-endurance
	$(RELEASE_DIR)/tools/endurance/krevolt-endurance kill --game $(RELEASE_DIR)/krevolt --kills $(KILLS) \
		--jobs 3 --max-delay 5 --dir build/crash-test

# SOAK_LEVELS levels of headless autoplay in the sanitizer build, its memory sampled through every level
# (not part of CI: it takes about an hour).
soak: test-build
	$(TEST_DIR)/tools/endurance/krevolt-endurance soak --game $(TEST_DIR)/krevolt --levels $(SOAK_LEVELS) \
		--dir build/soak

format:
	find src tests bench tools fuzz -name '*.h' -o -name '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
