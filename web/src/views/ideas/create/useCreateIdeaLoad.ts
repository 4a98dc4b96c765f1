import { useEffect, useState } from 'react';
import { reportError } from '../../../core/errorReporting';
import { countActiveIdeasByIcId, getIdea } from '../../../core/services/firestoreService';
import { formFromIdea, restoreAutosave, splitPhoneNumber } from './createIdeaRules';
import { DEFAULT_COUNTRY_CODE, INITIAL_FORM, autosaveKey, type IdeaForm } from './ideaForm';

export type CreateIdeaStart =
  | { state: 'loading' }
  /** The draft id does not name one of the user's drafts. */
  | { state: 'not-a-draft' }
  | { state: 'ready'; activeCount: number; form: IdeaForm; countryCode: string; editingDraft: boolean; fromAutosave: boolean };

function withSplitPhone(form: IdeaForm): { form: IdeaForm; countryCode: string } {
  const { countryCode, number } = splitPhoneNumber(form.phoneNumber);
  return { form: { ...form, phoneNumber: number }, countryCode: countryCode ?? DEFAULT_COUNTRY_CODE };
}

function readAutosave(userId: string): IdeaForm | null {
  const key = autosaveKey(userId);
  try {
    return restoreAutosave(localStorage.getItem(key), () => localStorage.removeItem(key));
  } catch {
    return null;
  }
}

/**
 * What the view starts from: the number of the user's active ideas and the form, filled from the
 * opened draft or the autosaved new idea.
 */
export function useCreateIdeaLoad(userId: string | undefined, draftId: string | undefined): CreateIdeaStart {
  const [start, setStart] = useState<CreateIdeaStart>({ state: 'loading' });

  useEffect(() => {
    if (userId === undefined) return;
    let cancelled = false;
    setStart({ state: 'loading' });
    (async () => {
      const activeCount = await countActiveIdeasByIcId(userId).catch((error: unknown) => {
        reportError(error, { component: 'CreateIdeaPage', function: 'countActiveIdeasByIcId' });
        return 0;
      });
      if (draftId !== undefined) {
        const draft = await getIdea(draftId).catch((error: unknown) => {
          reportError(error, { component: 'CreateIdeaPage', function: 'getIdea', context: { ideaId: draftId } });
          return null;
        });
        if (cancelled) return;
        if (draft === null || draft.icUserId !== userId || draft.status !== 'draft') {
          setStart({ state: 'not-a-draft' });
          return;
        }
        setStart({ state: 'ready', activeCount, editingDraft: true, fromAutosave: false, ...withSplitPhone(formFromIdea(draft)) });
        return;
      }
      if (cancelled) return;
      const restored = readAutosave(userId);
      setStart({ state: 'ready', activeCount, editingDraft: false, fromAutosave: restored !== null, ...withSplitPhone(restored ?? { ...INITIAL_FORM }) });
    })();
    return () => {
      cancelled = true;
    };
  }, [userId, draftId]);

  return start;
}
