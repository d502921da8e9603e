// The pages' Korean texts.
#include "server/pages/page_catalog.h"

namespace calorimon::server {
namespace {

// Supplies the Korean wording for the same kind of table as the French one, again as a
// compile-time constant. korean() begins with an empty table, assigns the literals and returns it,
// and the static_assert below checks the stored result. A slot's number names a value and not its
// place in the sentence, so several texts use {2} or {3} before {1} to follow Korean word order.
// Particles are the delicate part: many change with the last sound of the word before them, which
// is unknown when that word comes from a slot.
constexpr PageTexts korean() {
    PageTexts t{};
    t.language_name = "한국어";
    t.decimal_mark = ".";
    t.percent = "{1}%";
    t.quantity = "{1}";
    t.client_name = "{1}";
    t.site_tagline = "부하를 걸면 얼마나 뜨거워질까?";
    t.site_footer = "calorimon 명령줄 도구가 보낸 결과입니다. 온도는 섭씨입니다.";
    t.site_open_data =
        "모든 결과는 퍼블릭 도메인(CC0 1.0)의 공개 데이터입니다: 내려받기와 라이선스.";
    t.language_label = "언어";
    t.not_measured = "측정 안 됨";
    t.not_given = "입력 안 됨";
    t.cooling_stock = "기본 쿨러";
    t.cooling_air = "공랭 쿨러";
    t.cooling_aio = "일체형 수랭 쿨러";
    t.cooling_custom_loop = "커스텀 수랭";
    t.cooling_passive = "패시브 (팬 없음)";
    t.cooling_other = "기타 냉각";
    t.test_cpu = "CPU";
    t.test_gpu = "GPU";
    t.test_both = "CPU와 GPU";
    t.duration_seconds = "{1}초";
    t.duration_minutes = "{1}분";
    t.duration_hours = "{1}시간";
    t.duration_hours_minutes = "{1}시간 {2}분";
    t.range_to = "{1} ~ {2}";
    t.unknown_cpu = "알 수 없는 CPU";
    t.unknown_gpu = "알 수 없는 GPU";
    // {2}, the test, comes before {1}, the thing tested, because Korean puts the describing phrase
    // first. With the test CPU the title opens "CPU 부하에서의" and the name follows.
    t.result_title = "{2} 부하에서의 {1}";
    t.result_meta_test = "{1} 테스트";
    t.first_invite =
        "아직 아무도 이것과 비교하지 않았습니다. 이와 같은 다른 기기에서, 또는 냉각을 바꾼 뒤 다시 "
        "<code>calorimon</code>을 실행하면 이 페이지에 각 실행의 위치가 표시됩니다.";
    t.not_ranked_heading = "순위 제외";
    // A complete sentence, with "다음 이유로" for "for the following reasons". The reason_ texts
    // therefore follow as separate items in noun form, ending in 높음, 벗어남 or 없음, and do not
    // complete the sentence as the French ones do.
    t.not_ranked_intro =
        "이 결과는 보관되어 여기에 표시되지만, 다음 이유로 모든 비교에서 제외됩니다.";
    t.during_run = "실행 중";
    // 1분 here and 60초 in chart_aria state the same plateau length as fixed wording, so they have
    // to change together. {1} is a bare number, since 초 follows it.
    t.chart_caption =
        "{1}초마다 한 점; 음영 띠는 마지막 1분, 즉 위 수치를 얻은 안정 구간입니다. 아래 눈금은 "
        "스로틀링을 표시합니다.";
    t.legend_channel = "채널";
    t.legend_min = "최소";
    t.legend_mean = "평균";
    t.legend_max = "최대";
    t.compare_title_results = "다른 {2} 결과와 비교한 {1}";
    t.compare_title_laptops = "다른 {2} 노트북과 비교한 {1}";
    t.compare_note =
        "같은 {2}의 타당한 {1} 테스트, {3}, 실내 온도 포함. 이 결과는 다른 결과에 포함되지 "
        "않습니다.";
    t.same_laptop_model = "노트북 모델";
    t.same_part_model = "{1} 모델";
    t.cohort_all = "모든 냉각";
    t.cohort_same_cooling = "같은 냉각: {1}";
    t.other_results = "다른 결과 {1}개";
    t.confidence_few = "비교하기에 너무 적음";
    t.confidence_rough = "대략적";
    t.confidence_solid = "신뢰할 만함";
    t.ranked_resistance = "열저항 {1}";
    t.ranked_rise = "실온 대비 상승 {1}";
    // The particle 는 stands after the bracket but belongs to 결과, whose last sound is fixed, so the
    // value in {1} cannot make it wrong. The total {3} comes before the share {2}.
    t.standing_sentence = "이 결과({1})는 {3}개 결과 중 <strong>{2}</strong>보다 시원합니다.";
    t.too_few_yet =
        "아직 비교할 결과가 너무 적습니다. 이 하드웨어를 가진 사람들이 calorimon을 더 실행한 뒤 "
        "다시 와 주세요.";
    t.histogram_resistance = "이 그룹의 열저항, {1} °C/W 구간";
    t.histogram_rise = "이 그룹의 실온 대비 상승, {1} °C 구간";
    t.histogram_aria = "{1}, 이 결과 표시됨";
    t.histogram_caption = "{1}; 선이 이 결과를 표시합니다.";
    t.runs_heading = "이 기기의 실행";
    t.runs_note =
        "같은 테스트의 각 실행을 직전 실행과 비교합니다. 실온 대비 상승이 낮을수록 더 시원하게 "
        "동작한 것입니다.";
    t.column_date = "날짜";
    t.column_test = "테스트";
    t.column_cooler = "쿨러";
    t.column_room = "실온";
    t.column_plateau = "안정 구간";
    t.column_rise = "상승";
    t.column_change = "변화";
    t.this_run = "{1} (이번 실행)";
    t.change_first = "처음";
    t.temperatures_heading = "온도";
    t.column_idle = "유휴";
    t.column_load = "부하";
    t.column_rise_idle = "유휴 대비 상승";
    t.column_rise_room = "실온 대비 상승";
    t.column_peak_usage = "최대 사용률";
    t.machine_heading = "기기";
    t.fact_cpu_cores = "CPU 코어";
    t.fact_video_memory = "비디오 메모리";
    t.fact_os = "운영 체제";
    t.fact_device = "장치";
    t.fact_laptop_model = "노트북 모델";
    t.fact_cooling = "냉각";
    t.fact_cooler_model = "쿨러 모델";
    t.fact_room = "실내 온도";
    t.fact_cpu_sensor = "CPU 센서";
    t.fact_gpu_sensor = "GPU 센서";
    t.sent_note =
        "전송되는 정보: 하드웨어 모델, 운영체제, 냉각 방식, 온도, 부하 기록, 도구 버전. 전송되지 "
        "않는 정보: 호스트 이름, 사용자 이름, 일련번호, 주소. 세션 ID는 해시값이며 어디에도 "
        "표시되지 않습니다.";
    // These phrases end in the particles 에서 or 에 and come before a figure, so figure_reading puts
    // {2} in front: "정상 상태에서 65 °C".
    t.reading_at_steady = "정상 상태에서";
    t.reading_at_unsteady = "아직 온도가 오르는 중에";
    t.reading_at_single = "부하 종료 시점에";
    t.reading_at_board = "메인보드 센서에서";
    t.reading_steady = "정상 상태 실행 (온도가 안정됨)";
    t.reading_unsteady = "끝까지 온도가 오르던 실행";
    t.reading_single = "부하 종료 시점의 단일 측정 (기록 없음)";
    t.reading_board = "부품 내부가 아닌 메인보드 센서의 측정";
    t.figure_reading = "{2} {1}";
    t.rise_over_room = "{2} 실온 대비 {1}";
    // "{4}에서 {3}" means {3} at {4}. A rise of 45 °C at 90 W would read "90 W에서 45 °C", with 45 /
    // 90 = 0.5 in front of °C/W.
    t.figure_resistance = "{2} {1} °C/W ({4}에서 {3})";
    t.standing_first = "여기서 이런 종류의 첫 번째 {1} 실행";
    t.standing_few_one = "지금까지 다른 {1} 실행은 1개뿐: 비교하기에 너무 적음";
    t.standing_few = "지금까지 다른 {2} 실행은 {1}개뿐: 비교하기에 너무 적음";
    // Filled in the order {3}, {2}, {1}: a run cooler than 70% of 20 CPU runs reads "CPU 실행 20개 중
    // 70%보다 시원함". 보다 has one form whatever word precedes it.
    t.standing_cooler = "{3} 실행 {2}개 중 {1}보다 시원함 ({4})";
    t.sentence_no_temperature = "부하 중 {1} 온도를 읽지 못해 이 결과는 비교할 수 없습니다.";
    t.sentence_not_ranked = "{1} {2}: {3}.";
    t.sentence_unknown_model = "{1} {2}: {1} 모델을 알 수 없어 순위에서 제외됨.";
    t.sentence_ranked = "{1}: {2}.";
    t.not_ranked_implausible = "결과가 타당하지 않아 보여 순위에서 제외됨";
    t.not_ranked_no_room = "실내 온도가 입력되지 않아 순위에서 제외됨";
    t.explain_no_room =
        "온도만으로는 냉각만큼이나 방에 대해서도 말해 주므로, 결과는 실온 대비 상승으로만 순위를 "
        "매깁니다.";
    t.explain_implausible = "모두 맞을 수 없는 측정값은 보관하지만 순위에는 넣지 않습니다.";
    t.explain_resistance =
        "°C/W는 부품이 소비한 와트당 실온 대비 상승입니다. 낮을수록 좋으며, 원래 온도와 달리 방의 "
        "온도나 부품에 공급된 전력에 좌우되지 않습니다.";
    // A part at 70 °C in a room at 22 °C has a rise of 48 °C; in a room at 30 °C the same rise
    // means 78 °C. Ranking raw temperatures would favour the first machine for its room alone.
    t.explain_rise =
        "실온 대비 상승은 부품 온도에서 실내 온도를 뺀 값입니다. 원래 온도와 달리 추운 방을 "
        "유리하게, 더운 방을 불리하게 보이게 하지 않습니다.";
    t.chart_temperature = "온도";
    t.chart_power = "전력";
    t.chart_cpu_clock = "CPU 클럭";
    t.chart_cpu_temperature = "CPU 온도";
    t.chart_gpu_temperature = "GPU 온도";
    t.chart_cpu_power = "CPU 패키지 전력";
    t.chart_gpu_power = "GPU 전력";
    t.chart_plateau = "안정 구간";
    t.chart_throttle = "스로틀";
    t.chart_cpu_throttle = "CPU 스로틀링 횟수";
    t.chart_gpu_throttled = "GPU 스로틀링";
    t.chart_share_of_time = "시간의 {1}";
    t.chart_aria = "{1} 동안의 부하 기록: {2}; 마지막 60초는 안정 구간으로 음영 처리";
    t.coolers_title = "{1}용 쿨러";
    t.coolers_description =
        "각 쿨러가 부하 중 {1}의 온도를 실온보다 얼마나 오르게 하는지, 열저항과 상승으로 "
        "비교합니다.";
    t.coolers_note =
        "실내 온도를 입력한 타당한 데스크톱 CPU 및 CPU+GPU 테스트를 바탕으로, 각 쿨러가 부하 중 이 "
        "CPU를 실온에 얼마나 가깝게 유지하는지 보여 줍니다. 가장 시원한 것부터.";
    t.board_resistance = "열저항 순";
    t.board_resistance_note =
        "CPU 전력을 아는 정상 상태 실행: 와트당 실온 대비 온도, 낮을수록 좋음. 이런 실행이 {1}개 "
        "이상인 쿨러.";
    t.board_rise = "정상 상태에서의 실온 대비 상승 순";
    t.board_rise_note =
        "정상 상태 실행: 마지막 1분의 CPU 온도에서 실내 온도를 뺀 값. 이런 실행이 {1}개 이상인 "
        "쿨러.";
    t.board_single = "단일 측정";
    t.board_single_note =
        "기록이 없는 실행 (도구의 이전 버전): 부하 종료 시점의 측정값 하나에서 실내 온도를 뺀 값. "
        "위의 정상 상태 표와 비교할 수 없습니다.";
    t.board_no_rows = "아직 이 CPU로 이런 실행이 {1}개인 쿨러가 없습니다.";
    // {2}, the total, comes first and {1}, the number shown, last: 20 shown out of 35 reads "쿨러
    // 35개 중" and then "20개".
    t.board_shown = "쿨러 {2}개 중 중앙값이 가장 낮은 {1}개를 보여 줍니다.";
    t.column_cooling = "냉각";
    t.column_runs = "실행";
    t.column_median_resistance = "°C/W 중앙값";
    t.column_median_rise = "상승 중앙값";
    t.column_spread = "분포 (IQR)";
    t.column_other_rise = "상승 중앙값 (실행)";
    t.column_other_resistance = "°C/W 중앙값 (실행)";
    t.debug_title = "진단 로그";
    // 이(가) writes both forms of the subject particle, since the right one depends on how {1} is
    // read aloud: 이 after a consonant, 가 after a vowel. compare_named_twice does the same after
    // its slot. The code tags need HTML output here as well.
    t.debug_meta = "진단 실행(<code>--test debug</code>) 후 calorimon {1}이(가) 업로드함";
    t.debug_description =
        "calorimon 도구가 기기의 센서와 부하에서 본 내용을 보낸 그대로 보여 줍니다.";
    t.not_found = "찾을 수 없음";
    t.no_result = "이 ID의 결과가 없습니다.";
    t.no_debug_log = "이 ID의 진단 로그가 없습니다.";
    t.not_a_cpu = "CPU 모델 주소가 아닙니다.";
    t.busy_heading = "사용 중";
    t.busy_message = "지금은 서비스가 바쁩니다. 잠시 후 다시 시도하세요.";
    t.unavailable_heading = "잠시 후 다시 시도하세요";
    t.unavailable_message =
        "지금은 결과 데이터베이스에 연결할 수 없습니다. 몇 초 후 다시 시도하세요.";
    t.failed_heading = "문제가 발생했습니다";
    t.failed_message = "지금은 이 페이지를 만들 수 없습니다. 저희 쪽 문제이며 기록되었습니다.";
    t.reason_cpu_idle_above_load = "CPU 유휴 온도가 부하 온도보다 높음";
    t.reason_gpu_idle_above_load = "GPU 유휴 온도가 부하 온도보다 높음";
    t.reason_ambient_above_cpu_idle = "실내 온도가 CPU 유휴 온도보다 높음";
    t.reason_ambient_above_gpu_idle = "실내 온도가 GPU 유휴 온도보다 높음";
    t.reason_ambient_outside = "실내 온도가 {1}~{2} °C 범위를 벗어남";
    t.reason_no_room =
        "실내 온도가 입력되지 않았으며, 실내 온도 없이는 두 기기를 공정하게 비교할 수 없음";
    t.column_newest_run = "최신 실행";
    t.groups_title = "테스트와 측정 방식별";
    // “최신 실행” repeats the heading in column_newest_run, so the two have to be reworded together.
    // The curly quotes need no escaping, whereas a plain double quote would end the C++ literal.
    t.groups_note =
        "테스트와 측정 방식별로 결과 수, 실내 온도 대비 상승 중앙값과 분포(가운데 절반), 전력이 "
        "측정된 결과의 와트당 °C 중앙값을 보여 줍니다. “최신 실행”은 "
        "아래 최신 결과 중 해당 행의 가장 최근 실행으로 연결됩니다.";
    t.column_part = "부품";
    t.column_reading = "측정 방식";
    t.newest_results = "최신 결과";
    t.every_cpu_model = "모든 CPU 모델";
    t.every_gpu_model = "모든 GPU 모델";
    t.every_laptop_model = "모든 노트북 모델";
    t.compare_with_previous = "이 실행을 이전 실행과 비교";
    // {1} takes a counted phrase such as "타당한 결과 12개" from plausible_many. The bracket follows it
    // without a space, as is usual in Korean.
    t.cpu_results_note = "이 CPU를 부하한 테스트의 {1}(노트북 포함).";
    t.no_cpu_result_yet = "아직 이 CPU의 타당한 결과가 없습니다.";
    t.board_note_gpu =
        "GPU를 부하한 테스트에서 나온 이 GPU 모델의 {1}. 각 결과는 비슷한 결과와 비교되는 자기 "
        "페이지로 연결됩니다.";
    t.board_note_laptop =
        "테스트가 무엇을 부하했든 이 노트북 모델의 {1}. 각 결과는 비슷한 결과와 비교되는 자기 "
        "페이지로 연결됩니다.";
    t.no_model_result_yet = "아직 이 모델의 타당한 결과가 없습니다.";
    t.model_description =
        "calorimon 도구가 보낸 {1}의 결과: 부하 시 실내 온도보다 얼마나 올라가는지.";
    t.laptop_title = "노트북 {1}";
    // Korean does not change the noun with the number, so the texts for one and for several hold
    // the same words. Both are still filled, being separate members that French needs to differ.
    // no_result_with_id and no_result_with_ids are alike for the same reason.
    t.plausible_one = "타당한 결과 {1}개";
    t.plausible_many = "타당한 결과 {1}개";
    t.results_one = "결과 {1}개";
    t.results_many = "결과 {1}개";
    t.kind_cpu = "CPU";
    t.kind_gpu = "GPU";
    t.kind_laptop = "노트북";
    t.kind_cpus = "CPU";
    t.kind_gpus = "GPU";
    t.kind_laptops = "노트북";
    t.most_tested_cpus = "가장 많이 테스트된 CPU";
    t.most_tested_gpus = "가장 많이 테스트된 GPU";
    t.most_tested_laptops = "가장 많이 테스트된 노트북";
    t.no_results_cpu = "아직 CPU 결과가 없습니다.";
    t.no_results_gpu = "아직 GPU 결과가 없습니다.";
    t.no_results_laptop = "아직 노트북 결과가 없습니다.";
    t.list_note_cpu = "타당한 결과가 있는 모든 CPU 모델, {1}.";
    t.list_note_gpu = "타당한 결과가 있는 모든 GPU 모델, {1}.";
    t.list_note_laptop = "타당한 결과가 있는 모든 노트북 모델, {1}.";
    t.list_empty_cpu = "아직 결과가 있는 CPU 모델이 없습니다.";
    t.list_empty_gpu = "아직 결과가 있는 GPU 모델이 없습니다.";
    t.list_empty_laptop = "아직 결과가 있는 노트북 모델이 없습니다.";
    t.list_about_cpu = "calorimon 도구가 보낸 결과가 있는 모든 CPU 모델과 그 수.";
    t.list_about_gpu = "calorimon 도구가 보낸 결과가 있는 모든 GPU 모델과 그 수.";
    t.list_about_laptop = "calorimon 도구가 보낸 결과가 있는 모든 노트북 모델과 그 수.";
    t.no_model_cpu = "이 CPU 모델의 타당한 결과가 아직 전송되지 않았습니다.";
    t.no_model_gpu = "이 GPU 모델의 타당한 결과가 아직 전송되지 않았습니다.";
    t.no_model_laptop = "이 노트북 모델의 타당한 결과가 아직 전송되지 않았습니다.";
    // The ending 순, "in order of", is part of order_by_name and order_by_count, for the slot in
    // list_note_cpu and its like. sort_name and sort_count leave it out because sort_sentence
    // supplies "기준으로".
    t.order_by_name = "이름순";
    t.order_by_count = "결과가 많은 순";
    t.sort_sentence = "{1} 또는 {2} 기준으로 정렬.";
    t.sort_name = "이름";
    t.sort_count = "결과 수";
    t.column_model = "모델";
    t.column_results = "결과";
    t.column_kind = "종류";
    t.column_temperature = "온도";
    t.page_previous = "이전 페이지";
    t.page_next = "다음 페이지";
    t.page_number = "{1}페이지";
    t.list_page_title = "{1}, {2}페이지";
    t.home_title = "CPU, GPU, 노트북의 발열 결과";
    t.home_description =
        "calorimon 도구가 보낸 결과로 본, 부하 시 CPU·GPU·노트북이 실내 온도보다 얼마나 올라가는지 "
        "모델별 비교.";
    t.home_heading = "부하 시 얼마나 뜨거워질까?";
    t.home_intro =
        "Calorimon은 컴퓨터의 CPU나 GPU에 한동안 부하를 걸고 온도가 실내보다 얼마나 올라가는지 "
        "재는 명령줄 도구입니다. 이 사이트는 보내온 결과를 보관하고 각각을 같은 모델·쿨러의 결과와 "
        "비교합니다.";
    t.results_so_far = "지금까지의 결과";
    t.latest_results = "최근 결과";
    t.no_result_yet = "아직 전송된 결과가 없습니다.";
    t.search_title = "모델 검색";
    t.search_result_title = "검색: {1}";
    t.search_description = "calorimon 도구가 보낸 결과가 있는 CPU·GPU·노트북 모델을 찾습니다.";
    t.search_label = "CPU·GPU·노트북 모델 검색";
    t.search_button = "검색";
    t.search_found = "이름에 “{2}”가 들어간 모델 {1}개, 결과가 많은 순.";
    // The search text {2} comes first and the count {1} is used twice: with 50, "모델 50개" and "처음
    // 50개만".
    t.search_found_capped =
        "이름에 “{2}”가 들어간 모델 {1}개(처음 {1}개만; 더 긴 텍스트로 검색해 보세요), 결과가 많은 "
        "순.";
    t.search_none = "이름에 “{1}”가 들어간 모델이 없습니다.";
    t.nav_home = "홈";
    t.nav_search = "검색";
    t.no_page = "이 주소에는 페이지가 없습니다.";
    t.no_list_page = "목록에 그런 페이지가 없습니다.";
    t.not_a_comparison = "비교가 아닙니다";
    t.compare_count_refused =
        "비교에는 결과 2~4개가 필요합니다: /compare/ 뒤에 슬래시로 구분한 ID.";
    // 번째 turns {1} into an ordinal, so the value has to be the position of the segment as a number
    // and not the segment's content: 2 gives "2번째 부분".
    t.compare_segment_not_id = "주소의 {1}번째 부분은 결과 ID가 아닙니다.";
    t.compare_named_twice = "결과 {1}이(가) 두 번 지정되었습니다: 각 결과는 한 번만 비교하세요.";
    t.no_result_with_id = "ID가 {1}인 결과가 없습니다.";
    t.no_result_with_ids = "ID가 {1}인 결과가 없습니다.";
    t.chart_overlay_aria = "실행 {1}개의 시간별 온도, 각각 시작부터; 가장 긴 것 {2}";
    t.overlay_cpu_line = "결과 {1}: CPU 온도";
    t.overlay_gpu_line = "결과 {1}: GPU 온도";
    t.overlay_key = "{1}: {2}~{3}, 평균 {4}";
    t.compare_meta = "결과 {1}개 · 모든 차이는 결과 1 기준";
    t.compare_heading = "결과 {1}개 나란히 보기";
    t.compare_description =
        "calorimon 결과 {1}개의 온도, 실내 대비 상승, 전력, 와트당 °C를 차이와 함께 나란히.";
    // The particle 가 follows 표시 and not the slot, so the word for the mark can change without
    // touching the grammar. compare_lowest supplies a fitting word: "최저 표시가".
    t.compare_explain =
        "결과마다 열 하나. 온도, 실내 대비 상승, 와트당 °C가 낮을수록 더 시원하게 동작한다는 "
        "뜻이며, 각 행의 최저값에는 {1} 표시가 붙습니다.";
    t.compare_lowest = "최저";
    t.compare_result_n = "결과 {1}";
    t.compare_sent = "{1}, {2} 전송";
    t.compare_figures = "수치";
    t.compare_result = "결과";
    t.compare_curves = "각 실행 중 온도";
    t.compare_curves_caption = "각 실행을 시작부터 한 눈금에; 결과마다 선 하나.";
    t.side_not_loaded = "부하 없음";
    t.side_steady = "안정";
    t.side_unsteady = "아직 상승 중";
    t.side_single = "단일 측정";
    t.side_board = "보드 센서";
    t.side_room = "실내 온도";
    t.side_reading = "{1} 측정 방식";
    t.side_temperature = "{1} 온도(안정 구간 또는 부하)";
    t.side_rise = "{1} 실내 대비 상승";
    t.side_power = "{1} 전력";
    t.side_resistance = "{1} 와트당 °C";
    t.side_caution_readings =
        "{1} 온도는 같은 방식으로 측정되지 않았습니다({2}). 안정 구간과 부하 끝의 단일 측정은 그 "
        "자체로 다르므로 주의해서 비교하세요.";
    t.side_caution_tests =
        "테스트가 서로 다릅니다({1}). 혼자 부하된 부품은 부하된 다른 부품과 케이스를 함께 쓰는 "
        "부품보다 시원하게 동작합니다.";
    t.delete_result_title = "이 결과 삭제";
    t.delete_debug_title = "이 디버그 로그 삭제";
    t.delete_result_description = "결과의 소유자가 결과를 영구히 삭제하는 곳.";
    t.delete_debug_description = "디버그 로그의 소유자가 로그를 영구히 삭제하는 곳.";
    t.delete_result_permanent =
        "삭제는 영구적입니다. 결과와 그 페이지는 즉시 사라지며 되돌릴 수 없습니다.";
    t.delete_debug_permanent =
        "삭제는 영구적입니다. 디버그 로그와 그 페이지는 즉시 사라지며 되돌릴 수 없습니다.";
    // The Korean sentence leaves its subject out and relies on the text before it to say what no
    // longer counts.
    t.delete_no_longer_counts = "더 이상 어떤 비교나 순위에도 포함되지 않습니다.";
    t.delete_token_label = "삭제 토큰";
    t.delete_button = "영구 삭제";
    t.delete_result_token_note =
        "calorimon 도구가 결과를 보낼 때 삭제 토큰을 출력했습니다. 토큰을 가진 사람만 삭제할 수 "
        "있습니다.";
    t.delete_debug_token_note =
        "calorimon 도구가 디버그 로그를 보낼 때 삭제 토큰을 출력했습니다. 토큰을 가진 사람만 "
        "삭제할 수 있습니다.";
    t.delete_result_wrong_token = "이 결과의 삭제 토큰이 아닙니다. 아무것도 삭제되지 않았습니다.";
    t.delete_debug_wrong_token =
        "이 디버그 로그의 삭제 토큰이 아닙니다. 아무것도 삭제되지 않았습니다.";
    t.deleted_title = "삭제됨";
    t.deleted_result = "결과가 영구히 삭제되었습니다.";
    t.deleted_debug = "디버그 로그가 영구히 삭제되었습니다.";
    t.delete_this_result = "이 결과 삭제";
    // 를 belongs to 결과 in front of the bracket, and 의 after {1} has a single form, so no value put
    // in the four slots can upset the particles.
    t.delete_result_names = "{1}의 결과({2} 테스트, {3}에 보냄, 냉각: {4})를 삭제합니다.";
    t.start_heading = "내 컴퓨터 측정하기";
    t.start_what =
        "calorimon 도구는 CPU와 GPU를 감지하고 몇 분 동안 부하를 주며 온도를 기록한 뒤, 결과를 "
        "여기로 보내고 판정과 링크를 출력합니다.";
    t.start_package = "데비안 패키지로 설치하세요:";
    // Opens with 또는, "or", and so carries on from start_package; shown alone it would lack its
    // first half.
    t.start_source = "또는 소스 폴더에서 명령 두 개로 빌드하세요:";
    t.start_run = "그런 다음 터미널에서 실행하면 무엇을 테스트할지 묻습니다:";
    return t;
}

}  // namespace

// Stands outside the unnamed namespace that holds korean(), because a name inside it could not be
// reached from other files.
constexpr PageTexts kKoreanPages = korean();
// Tests this table apart from the French one, so a text missing in one language is reported under
// that language's own message.
static_assert(all_filled(kKoreanPages), "every Korean page text is written");

}  // namespace calorimon::server
