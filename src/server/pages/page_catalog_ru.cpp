// The pages' Russian texts.
#include "server/pages/page_catalog.h"

namespace calorimon::server {
namespace {

// Builds one PageTexts with the Russian wording, in a form the compiler can evaluate. Numbers in
// braces name arguments, not positions, so a text may use them in any order or repeat one, but
// renumbering them would put values in the wrong place. Some texts are whole sentences; others are
// lower-case fragments without a full stop, worded to stand inside another text. Changing the
// grammatical case or the ending on one side can therefore break the joined sentence on the other.
constexpr PageTexts russian() {
    PageTexts t{};
    t.language_name = "Русский";
    // With this mark a half reads "0,5" rather than "0.5".
    t.decimal_mark = ",";
    // The space and the sign belong to the text, so the argument is the bare number: 45 gives "45
    // %".
    t.percent = "{1} %";
    t.quantity = "{1}";
    t.site_tagline = "насколько он греется под нагрузкой?";
    // The compiler joins neighbouring literals with nothing between them. The space before each
    // closing quote is what keeps "градусах" and "Цельсия" apart, and the same holds for the other
    // texts split over lines.
    t.site_footer =
        "Результаты отправлены утилитой командной строки calorimon. Температуры в градусах "
        "Цельсия.";
    t.language_label = "Язык";
    t.not_measured = "не измерено";
    t.not_given = "не указано";
    t.cooling_stock = "боксовый кулер";
    t.cooling_air = "воздушный кулер";
    t.cooling_aio = "жидкостная система «всё в одном»";
    t.cooling_custom_loop = "кастомный контур СЖО";
    t.cooling_passive = "пассивное (без вентилятора)";
    t.cooling_other = "другое охлаждение";
    t.test_cpu = "CPU";
    t.test_gpu = "GPU";
    t.test_both = "CPU и GPU";
    // Abbreviated units do not change with the number. A full word would need three forms: 1
    // минута, 2 минуты, 5 минут. Ninety minutes in the hours form reads "1 ч 30 мин".
    t.duration_seconds = "{1} с";
    t.duration_minutes = "{1} мин";
    t.duration_hours = "{1} ч";
    t.duration_hours_minutes = "{1} ч {2} мин";
    t.range_to = "от {1} до {2}";
    t.unknown_cpu = "Неизвестный CPU";
    t.unknown_gpu = "Неизвестный GPU";
    t.result_title = "{1} под нагрузкой: {2}";
    t.result_meta_test = "тест: {1}";
    // Holds code tags, so it has to reach the page as markup; escaping it would show the tags to
    // the reader.
    t.first_invite =
        "Это ещё никто не сравнивал: запустите <code>calorimon</code> на другой такой же машине "
        "или снова после замены охлаждения, и эта страница покажет, где находится каждый запуск.";
    t.not_ranked_heading = "Вне рейтинга";
    t.not_ranked_intro =
        "Этот результат сохранён и показан здесь, но исключён из всех сравнений, потому что:";
    t.during_run = "Во время запуска";
    // The last minute named here is the plateau that chart_aria calls "последние 60 с" and
    // board_rise_note calls "последнюю минуту". The length is written out in each text, so a
    // different plateau means editing them together.
    t.chart_caption =
        "Одна точка каждые {1} с; затенённая полоса — последняя минута, плато, по которому взяты "
        "цифры выше; штрихи внизу отмечают троттлинг.";
    t.legend_channel = "Канал";
    t.legend_min = "Мин.";
    t.legend_mean = "Средн.";
    t.legend_max = "Макс.";
    t.compare_title_results = "{1} в сравнении с другими результатами {2}";
    t.compare_title_laptops = "{1} в сравнении с другими ноутбуками {2}";
    // The second argument follows "той же" and so must be a feminine genitive, which both
    // same_laptop_model and same_part_model are: "той же модели CPU". The third stands between
    // commas and suits the plural reading_ phrases, such as "запуски в установившемся режиме".
    t.compare_note =
        "Правдоподобные тесты ({1}) той же {2}, {3}, с указанной температурой в помещении; этот "
        "результат не учитывается среди остальных.";
    t.same_laptop_model = "модели ноутбука";
    t.same_part_model = "модели {1}";
    t.cohort_all = "Любое охлаждение";
    t.cohort_same_cooling = "То же охлаждение: {1}";
    // The count comes after a colon so that the noun need not agree with it: 1, 3 and 20 all fit
    // the same wording.
    t.other_results = "других результатов: {1}";
    t.confidence_few = "слишком мало для сравнения";
    t.confidence_rough = "приблизительно";
    t.confidence_solid = "надёжно";
    t.ranked_resistance = "тепловое сопротивление {1}";
    t.ranked_rise = "превышение над комнатной {1}";
    // The strong tags are markup, as the code tags are in first_invite. With 12 and 40 as the
    // second and third arguments it reads "холоднее, чем 12 из 40 результатов"; the first, in
    // brackets, names the figure compared, in the style of ranked_resistance or ranked_rise.
    t.standing_sentence =
        "Этот результат ({1}): холоднее, чем <strong>{2}</strong> из {3} результатов.";
    t.too_few_yet =
        "Пока слишком мало результатов для сравнения: загляните позже, когда больше людей с таким "
        "оборудованием запустят calorimon.";
    // No full stop here or in histogram_rise: histogram_aria goes on with a comma after its
    // argument and histogram_caption with a semicolon, so a stop would land in mid-sentence.
    t.histogram_resistance = "Тепловые сопротивления этой группы, интервалы по {1} °C/W";
    t.histogram_rise = "Превышения над комнатной температурой в этой группе, интервалы по {1} °C";
    t.histogram_aria = "{1}, этот результат отмечен";
    t.histogram_caption = "{1}; линия отмечает этот результат.";
    t.runs_heading = "Запуски на этой машине";
    t.runs_note =
        "Каждый запуск того же теста в сравнении с предыдущим: меньшее превышение над комнатной "
        "температурой означает более холодную работу.";
    t.column_date = "Дата";
    t.column_test = "Тест";
    t.column_cooler = "Кулер";
    t.column_room = "Комната";
    t.column_plateau = "Плато";
    t.column_rise = "Превышение";
    t.column_change = "Изменение";
    t.this_run = "{1} (этот запуск)";
    t.change_first = "первый";
    t.temperatures_heading = "Температуры";
    t.column_idle = "В простое";
    t.column_load = "Под нагрузкой";
    t.column_rise_idle = "Рост от простоя";
    t.column_rise_room = "Превышение над комнатной";
    t.column_peak_usage = "Пиковая загрузка";
    t.machine_heading = "Машина";
    t.fact_cpu_cores = "Ядра CPU";
    t.fact_video_memory = "Видеопамять";
    t.fact_os = "Операционная система";
    t.fact_device = "Устройство";
    t.fact_laptop_model = "Модель ноутбука";
    t.fact_cooling = "Охлаждение";
    t.fact_cooler_model = "Модель кулера";
    t.fact_room = "Температура в помещении";
    t.fact_cpu_sensor = "Датчик CPU";
    t.fact_gpu_sensor = "Датчик GPU";
    // The reading_at_ phrases say where or when a figure was taken and follow it directly, as
    // figure_reading does: "65 °C в установившемся режиме". The reading_ phrases further down are
    // plural nouns for groups of runs, so the two sets cannot be swapped.
    t.reading_at_steady = "в установившемся режиме";
    t.reading_at_unsteady = "ещё в процессе прогрева";
    t.reading_at_single = "в конце нагрузки";
    t.reading_at_board = "по датчику на материнской плате";
    t.reading_steady = "запуски в установившемся режиме (температура стабилизировалась)";
    t.reading_unsteady = "запуски, в которых температура к концу ещё росла";
    t.reading_single = "однократные замеры в конце нагрузки (без записи)";
    t.reading_board = "показания датчика на плате, а не в самом компоненте";
    t.figure_reading = "{1} {2}";
    t.rise_over_room = "{1} при {2} в помещении";
    // The unit °C/W is already in the text, so the first argument is the number alone. For a rise
    // of 45 °C at 90 W: 45 / 90 = 0.5, giving "0,5 °C/W в установившемся режиме (45 °C при 90
    // Вт)".
    t.figure_resistance = "{1} °C/W {2} ({3} при {4})";
    t.standing_first = "первый запуск {1} такого рода здесь";
    // Here the 1 is part of the text and the first argument is the kind of run. In standing_few
    // the first argument is the count and the kind moves to second place, so the two texts need
    // different argument lists.
    t.standing_few_one = "пока только 1 другой запуск {1}: слишком мало для сравнения";
    t.standing_few = "пока только {1} других запусков {2}: слишком мало для сравнения";
    t.standing_cooler = "холоднее, чем {1} из {2} запусков {3} ({4})";
    t.sentence_no_temperature =
        "Под нагрузкой не удалось прочитать температуру {1}, поэтому этот результат нельзя "
        "сравнить.";
    t.sentence_not_ranked = "{1} {2}: {3}.";
    // The first argument is used twice, once to open the sentence and once to name the model: with
    // "CPU" it ends "модель CPU неизвестна".
    t.sentence_unknown_model = "{1} {2}: вне рейтинга, потому что модель {1} неизвестна.";
    t.sentence_ranked = "{1}: {2}.";
    // Lower case and without a full stop, since it can fill the last place of sentence_not_ranked,
    // which adds the stop itself.
    t.not_ranked_implausible = "вне рейтинга, потому что результат выглядит неправдоподобно";
    t.not_ranked_no_room = "вне рейтинга, потому что не указана температура в помещении";
    t.explain_no_room =
        "Сама по себе температура говорит о помещении не меньше, чем об охлаждении, поэтому "
        "результаты ранжируются только по превышению над комнатной температурой.";
    t.explain_implausible =
        "Показания, которые не могут быть верны одновременно, сохраняются, но никогда не "
        "ранжируются.";
    t.explain_resistance =
        "°C/W — это превышение над комнатной температурой на каждый ватт, потреблённый "
        "компонентом: чем ниже, тем лучше, и в отличие от самой температуры оно не зависит ни от "
        "помещения, ни от того, сколько мощности получил компонент.";
    // Worked case: 65 °C in a 20 °C room and 70 °C in a 25 °C room are both a rise of 45 °C,
    // although the raw temperatures differ by 5.
    t.explain_rise =
        "Превышение над комнатной — это температура компонента минус температура в помещении: в "
        "отличие от самой температуры, оно не приукрашивает холодное помещение и не винит тёплое.";
    t.chart_temperature = "Температура";
    t.chart_power = "Мощность";
    t.chart_cpu_clock = "Частота CPU";
    t.chart_cpu_temperature = "Температура CPU";
    t.chart_gpu_temperature = "Температура GPU";
    t.chart_cpu_power = "Мощность корпуса CPU";
    t.chart_gpu_power = "Мощность GPU";
    t.chart_plateau = "плато";
    t.chart_throttle = "троттлинг";
    t.chart_cpu_throttle = "События троттлинга CPU";
    t.chart_gpu_throttled = "Троттлинг GPU";
    t.chart_share_of_time = "{1} времени";
    t.chart_aria = "Запись нагрузки за {1}: {2}; последние 60 с затенены как плато";
    t.coolers_title = "Кулеры для {1}";
    t.coolers_description =
        "Насколько каждый кулер позволяет {1} нагреться выше комнатной температуры под нагрузкой, "
        "по тепловому сопротивлению и превышению.";
    t.coolers_note =
        "Насколько хорошо каждый кулер удерживает этот CPU близко к комнатной температуре под "
        "нагрузкой, по правдоподобным тестам CPU и CPU+GPU настольных машин с указанной "
        "температурой в помещении. Самые холодные сначала.";
    t.board_resistance = "По тепловому сопротивлению";
    // The minimum number of runs is an argument, here and in board_rise_note and board_no_rows, so
    // a changed threshold needs no new wording.
    t.board_resistance_note =
        "Запуски в установившемся режиме с известной мощностью CPU: градусы над комнатной на ватт, "
        "чем ниже, тем лучше. Кулеры, у которых не меньше {1} таких запусков.";
    t.board_rise = "По превышению над комнатной в установившемся режиме";
    t.board_rise_note =
        "Запуски в установившемся режиме: температура CPU за последнюю минуту минус температура в "
        "помещении. Кулеры, у которых не меньше {1} таких запусков.";
    t.board_single = "Однократные замеры";
    t.board_single_note =
        "Запуски без записи (старые версии утилиты): один замер в конце нагрузки минус температура "
        "в помещении. Несопоставимы с таблицами установившегося режима выше.";
    t.board_no_rows = "Пока ни у одного кулера нет {1} таких запусков с этим CPU.";
    t.column_cooling = "Охлаждение";
    t.column_runs = "Запуски";
    t.column_median_resistance = "Медиана °C/W";
    t.column_median_rise = "Медиана превышения";
    t.column_spread = "Разброс (IQR)";
    // The brackets tell the reader that each cell also carries a run count beside the median; the
    // same goes for the °C/W column below.
    t.column_other_rise = "Медиана превышения (запуски)";
    t.column_other_resistance = "Медиана °C/W (запуски)";
    t.debug_title = "Диагностический журнал";
    t.debug_meta =
        "Загружено calorimon {1} после диагностического запуска (<code>--test debug</code>)";
    t.debug_description =
        "Что утилита calorimon увидела в датчиках и нагрузке машины — в том виде, в каком "
        "отправила.";
    t.not_found = "Не найдено";
    t.no_result = "Нет результата с таким идентификатором.";
    t.no_debug_log = "Нет диагностического журнала с таким идентификатором.";
    t.not_a_cpu = "Это не адрес модели CPU.";
    t.busy_heading = "Сервис занят";
    t.busy_message = "Сервис сейчас занят; повторите попытку через мгновение.";
    t.unavailable_heading = "Повторите попытку чуть позже";
    t.unavailable_message =
        "База результатов сейчас недоступна; повторите попытку через несколько секунд.";
    t.failed_heading = "Что-то пошло не так";
    t.failed_message =
        "Эту страницу сейчас нельзя построить; ошибка на нашей стороне, и она записана в журнал.";
    // The reason_ texts finish the sentence that not_ranked_intro leaves open with "потому что:",
    // hence the lower case and the missing full stop.
    t.reason_cpu_idle_above_load = "температура CPU в простое выше, чем под нагрузкой";
    t.reason_gpu_idle_above_load = "температура GPU в простое выше, чем под нагрузкой";
    t.reason_ambient_above_cpu_idle = "температура в помещении выше температуры CPU в простое";
    t.reason_ambient_above_gpu_idle = "температура в помещении выше температуры GPU в простое";
    // Both limits are arguments while the unit is in the text, so pass bare numbers; the sentence
    // then follows whatever range the check applies.
    t.reason_ambient_outside = "температура в помещении вне диапазона от {1} до {2} °C";
    t.reason_no_room =
        "температура в помещении не указана, а без неё две машины нельзя честно сравнить";
    return t;
}

}  // namespace

// Being constexpr, the table is complete before the program starts, so using it does not depend on
// the order in which other globals are initialised.
constexpr PageTexts kRussianPages = russian();
static_assert(all_filled(kRussianPages), "every Russian page text is written");

}  // namespace calorimon::server
