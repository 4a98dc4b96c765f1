import { useEffect, useState, type ReactNode } from 'react';
import { getDefaultBuildingType } from '../../../core/services/buildingTypeService';
import type { IdeaAttachment } from '../../../core/types/idea';
import { Domain_VALUES, IdeaProgressStage_VALUES, type BuildingType, type IdeaJoinability, type IdeaProgressStage } from '../../../core/vocabulary';
import { BuildingTypeSelector } from '../../shared/BuildingTypeSelector';
import { AttachmentsField } from './AttachmentsField';
import { CoverImageField } from './CoverImageField';
import { ErrorLine } from './ErrorLine';
import { HINT, INPUT, LABEL } from './formStyles';
import { TEAM_SIZES, todayText, type IdeaForm } from './ideaForm';
import { LimitNotice } from './LimitNotice';
import { PhoneNumberField } from './PhoneNumberField';
import { ValueOptions } from '../../shared/ValueOptions';

const ACCESS_CHOICES: readonly { value: IdeaJoinability; label: string; hint: string }[] = [
  { value: 'open', label: 'Open to Join', hint: 'Anyone can join immediately' },
  { value: 'knock', label: '🚪 Knock to Join', hint: 'Executors request, you approve' },
  { value: 'invite-only', label: 'Invite Only', hint: 'You must invite executors' },
];

export interface IdeaFormViewProps {
  form: IdeaForm;
  onChange: (fields: Partial<IdeaForm>) => void;
  onAddAttachments: (added: IdeaAttachment[]) => void;
  onRemoveAttachment: (index: number) => void;
  email: string;
  countryCode: string;
  onCountryCodeChange: (code: string) => void;
  editingDraft: boolean;
  atLimit: boolean;
  activeCount: number;
  busy: boolean;
  error: string;
  onError: (message: string) => void;
  onBackToQuickStart: () => void;
  onSaveDraft: () => void;
  onGenerateReport: () => void;
}

function Field({ label, htmlFor, children }: { label: string; htmlFor?: string; children: ReactNode }) {
  return (
    <div>
      <label htmlFor={htmlFor} className={LABEL}>
        {label}
      </label>
      {children}
    </div>
  );
}

/** The default building of the ticked domains, or none while no domain is ticked. */
export function useRecommendedBuilding(domains: string[] | undefined): BuildingType | undefined {
  const [recommended, setRecommended] = useState<BuildingType | undefined>(undefined);
  const key = (domains ?? []).join('\n');
  useEffect(() => {
    const ticked = key === '' ? [] : key.split('\n');
    if (ticked.length === 0) {
      setRecommended(undefined);
      return;
    }
    let current = true;
    getDefaultBuildingType(ticked)
      .then((type) => current && setRecommended(type))
      .catch(() => current && setRecommended(undefined));
    return () => {
      current = false;
    };
  }, [key]);
  return recommended;
}

/** The full idea form: every detail, a draft save, and the way to the AI report. */
export function IdeaFormView(props: IdeaFormViewProps) {
  const { form, onChange, editingDraft, atLimit, busy } = props;
  const recommended = useRecommendedBuilding(form.skillsRequired);
  const text = (field: 'title' | 'overview' | 'deliverables' | 'resourcesNeeded' | 'keyGoals') => ({
    id: `create-idea-${field}`,
    value: form[field],
    onChange: (event: { target: { value: string } }) => onChange({ [field]: event.target.value }),
    className: INPUT,
  });

  const toggleDomain = (domain: string) => {
    const ticked = form.skillsRequired ?? [];
    onChange({ skillsRequired: ticked.includes(domain) ? ticked.filter((entry) => entry !== domain) : [...ticked, domain] });
  };

  return (
    <section className="mx-auto max-w-3xl space-y-6 rounded-2xl bg-white p-8 shadow-lg dark:bg-gray-800">
      <header>
        <h1 className="text-3xl font-bold text-gray-900 dark:text-white">{editingDraft ? 'Edit Your Draft' : 'Refine Your Idea'}</h1>
        <p className="mt-2 text-gray-600 dark:text-gray-300">
          {editingDraft
            ? 'Continue crafting your vision, then generate the AI report when ready.'
            : 'Add detail to strengthen your idea. Save as draft or generate an AI report.'}
        </p>
        {!editingDraft && (
          <button type="button" onClick={props.onBackToQuickStart} className="mt-2 text-sm font-medium text-cyan-600 hover:underline dark:text-cyan-400">
            ← Back to quick start
          </button>
        )}
      </header>
      {atLimit && <LimitNotice count={props.activeCount} advice="Save as draft or archive an existing idea." />}

      <Field label="Email Address" htmlFor="create-idea-email">
        <input id="create-idea-email" type="email" value={props.email} readOnly disabled className={INPUT} />
      </Field>
      <PhoneNumberField
        countryCode={props.countryCode}
        number={form.phoneNumber}
        onCountryCodeChange={props.onCountryCodeChange}
        onNumberChange={(phoneNumber) => onChange({ phoneNumber })}
      />
      <Field label="💡 Idea Title" htmlFor="create-idea-title">
        <input type="text" {...text('title')} />
      </Field>
      <CoverImageField imageUrl={form.coverImageUrl} onChange={(coverImageUrl) => onChange({ coverImageUrl })} onError={props.onError} />
      <Field label="Idea Description" htmlFor="create-idea-overview">
        <textarea rows={5} placeholder="Describe your vision..." {...text('overview')} />
      </Field>
      <Field label="Deliverables" htmlFor="create-idea-deliverables">
        <textarea rows={3} placeholder="e.g., mockup, one-page website, document..." {...text('deliverables')} />
      </Field>
      <Field label="Resources Needed" htmlFor="create-idea-resourcesNeeded">
        <textarea rows={3} placeholder="e.g., designer, developer, user feedback..." {...text('resourcesNeeded')} />
      </Field>
      <Field label="Key Goals / Milestones" htmlFor="create-idea-keyGoals">
        <textarea rows={3} placeholder="e.g., Acquire first 100 users, Secure seed funding..." {...text('keyGoals')} />
      </Field>
      <Field label="Deadline (Optional)" htmlFor="create-idea-deadline">
        <input
          id="create-idea-deadline"
          type="date"
          min={todayText()}
          value={form.deadline}
          onChange={(event) => onChange({ deadline: event.target.value })}
          className={INPUT}
        />
      </Field>
      <fieldset>
        <legend className={LABEL}>Will you be involved?</legend>
        <div className="flex gap-6 text-gray-800 dark:text-gray-100">
          {[
            { label: 'Yes', value: true },
            { label: 'No', value: false },
          ].map((choice) => (
            <label key={choice.label} className="flex items-center gap-2">
              <input
                type="radio"
                name="contributor-involvement"
                checked={form.contributorInvolvement === choice.value}
                onChange={() => onChange({ contributorInvolvement: choice.value })}
              />
              {choice.label}
            </label>
          ))}
        </div>
      </fieldset>
      <Field label="Stage" htmlFor="create-idea-stage">
        <select
          id="create-idea-stage"
          value={form.progressStage}
          onChange={(event) => onChange({ progressStage: event.target.value as IdeaProgressStage })}
          className={INPUT}
        >
          <ValueOptions values={IdeaProgressStage_VALUES} />
        </select>
      </Field>
      <fieldset>
        <legend className={LABEL}>Primary Domain(s)</legend>
        <p className={`${HINT} mb-2`}>Select the main fields for this idea.</p>
        <div className="grid grid-cols-2 gap-2 sm:grid-cols-3">
          {Domain_VALUES.map((domain) => (
            <label key={domain} className="flex items-center gap-2 text-sm text-gray-800 dark:text-gray-100">
              <input type="checkbox" checked={(form.skillsRequired ?? []).includes(domain)} onChange={() => toggleDomain(domain)} />
              {domain}
            </label>
          ))}
        </div>
      </fieldset>
      <BuildingTypeSelector selectedType={form.buildingType} onSelect={(buildingType) => onChange({ buildingType })} recommendedType={recommended} />
      <fieldset>
        <legend className={LABEL}>Executor Access</legend>
        <div className="grid gap-2 sm:grid-cols-3">
          {ACCESS_CHOICES.map((choice) => {
            const disabled = choice.value === 'open' && form.isConfidential;
            return (
              <label
                key={choice.value}
                className={`rounded-lg border p-3 text-sm ${disabled ? 'cursor-not-allowed opacity-50' : 'cursor-pointer'} ${
                  form.joinability === choice.value ? 'border-cyan-500 bg-cyan-50 dark:bg-cyan-900/30' : 'border-gray-200 dark:border-gray-600'
                }`}
              >
                <input
                  type="radio"
                  name="executor-access"
                  className="sr-only"
                  disabled={disabled}
                  checked={form.joinability === choice.value}
                  onChange={() => onChange({ joinability: choice.value })}
                />
                <span className="block font-semibold text-gray-900 dark:text-white">{choice.label}</span>
                <span className="text-gray-500 dark:text-gray-400">{choice.hint}</span>
              </label>
            );
          })}
        </div>
      </fieldset>
      <label className="flex items-center gap-2 text-gray-800 dark:text-gray-100">
        <input
          type="checkbox"
          checked={form.isConfidential}
          onChange={(event) =>
            onChange(event.target.checked ? { isConfidential: true, joinability: 'invite-only' } : { isConfidential: false })
          }
        />
        This idea is confidential
      </label>
      <Field label="Maximum Team Size (Executors)" htmlFor="create-idea-team-size">
        <select
          id="create-idea-team-size"
          value={form.maxTeamSize}
          onChange={(event) => onChange({ maxTeamSize: Number(event.target.value) })}
          className={INPUT}
        >
          {TEAM_SIZES.map((size) => (
            <option key={size} value={size}>
              {size}
            </option>
          ))}
        </select>
        <p className={HINT}>{`Total = ${form.maxTeamSize} + 1 (you as IC)`}</p>
      </Field>
      <AttachmentsField
        attachments={form.attachments}
        onAdd={props.onAddAttachments}
        onRemove={props.onRemoveAttachment}
        onError={props.onError}
      />
      <ErrorLine message={props.error} />
      <div className="flex flex-col gap-3 sm:flex-row sm:justify-end">
        <button
          type="button"
          onClick={props.onSaveDraft}
          disabled={busy}
          className="rounded-lg border border-gray-300 px-5 py-2.5 font-semibold text-gray-800 hover:bg-gray-50 disabled:cursor-not-allowed disabled:opacity-50 dark:border-gray-600 dark:text-gray-100 dark:hover:bg-gray-700"
        >
          {busy ? 'Saving...' : editingDraft ? 'Update Draft' : 'Save as Draft'}
        </button>
        <button
          type="button"
          onClick={props.onGenerateReport}
          disabled={busy || atLimit}
          className="rounded-lg bg-cyan-600 px-5 py-2.5 font-semibold text-white hover:bg-cyan-700 disabled:cursor-not-allowed disabled:opacity-50"
        >
          Generate AI Report &amp; Preview
        </button>
      </div>
    </section>
  );
}
